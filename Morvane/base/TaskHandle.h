#pragma once

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <stop_token>
#include <vector>

namespace kestrava {

// Holds the one running piece of long work of a kind. Starting new work cancels the old;
// destroying the handle cancels what runs. Cancelled work stays tracked until it has unwound.
// Main thread only.
class TaskHandle {
public:
    using Work = std::function<QCoro::Task<void>(std::stop_token)>;

    TaskHandle() = default;
    TaskHandle(const TaskHandle&) = delete;
    TaskHandle& operator=(const TaskHandle&) = delete;
    ~TaskHandle() { cancel(); }

    // Runs `work` until its first suspension before returning. A Cancelled exception ends it
    // quietly; any other exception escaping the work is logged, as nothing awaits it.
    void start(Work work);
    void cancel();
    // Cancels the work; work started from now on starts stopped.
    void close();
    // Some work started here has not ended yet: the current work, or cancelled work still unwinding.
    bool isRunning() const;
    // Completes when the work started last has ended, however it ended; at once when it has already.
    QCoro::Task<void> finished() const;
    // Nothing started since the last cancel() or takeOver().
    bool isEmpty() const { return !source_.stop_possible(); }
    // Moves the work of `other`, running or not, into this handle (cancelling this one's) and leaves
    // `other` empty: the work goes on, now stopped and tracked with this handle.
    void takeOver(TaskHandle& other);

private:
    struct Run;
    static QCoro::Task<void> run(Work work, std::stop_token token, std::shared_ptr<Run> state);

    std::stop_source source_{std::nostopstate};
    // One state per started piece of work that may not have ended; each is cleared as its work ends.
    std::vector<std::shared_ptr<Run>> running_;
    bool closed_ = false;
};

} // namespace kestrava
