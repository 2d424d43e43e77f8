#pragma once

#include <QProcess>
#include <QSize>
#include <QString>

#include <cstdint>

namespace kestrava::test {

// Another application's window on the X11 display: the kestrava_test_window program named by
// KESTRAVA_TEST_WINDOW, started at construction and ended with the object.
class TestWindow {
public:
    explicit TestWindow(const QString& title, QSize size = {320, 200});
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    // The shown window's id; 0 when the program could not show one.
    uint32_t id() const { return id_; }
    uint32_t pid() const { return static_cast<uint32_t>(process_.processId()); }
    // Kills the program at once, which takes its window away, and waits for it to end.
    void kill();

private:
    QProcess process_;
    uint32_t id_ = 0;
};

} // namespace kestrava::test
