#pragma once

#include "base/Clock.h"
#include "model/DemoStep.h"
#include "snapshot/CommandText.h"

#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace kestrava {

class VudovaModel;

// What every line of one run shares: where report lines go, the clock of its pauses and the final picture.
struct CommandSetting {
    using Printer = std::function<void(const QString&)>;

    // The final picture; intermediate pictures are named after it.
    QUrl output;
    Printer print = standardOutput;
    Clock* clock = &Clock::system();

    // The line and a line feed on standard output, flushed.
    static void standardOutput(const QString& line);
};

// One line being run: its parts, the numbered scene and the helpers its command uses.
class Command {
public:
    Command(VudovaModel& model, const QString& line, const CommandSetting& setting);

    VudovaModel& model() const { return model_; }
    // The line as it was handed over.
    const QString& line() const { return line_; }
    const CommandText& text() const { return text_; }
    const QString& word() const { return text_.word; }
    const QString& argument() const { return text_.argument; }
    const std::vector<double>& numbers() const { return text_.numbers; }
    const std::vector<QString>& parts() const { return text_.parts; }
    // The scene the first part numbers, as the script held it when the line began.
    const std::optional<DemoStep>& scene() const { return scene_; }

    void print(const QString& line) const { setting_.print(line); }
    // The argument as a file in the current folder; none, after printing the word and the reason,
    // when its path cannot be used as spelled.
    std::optional<QUrl> file() const;
    // Lets the application run for `seconds`; nothing for zero, negative or non-finite times.
    QCoro::Task<void> pause(double seconds) const;
    // Tests `holds`; while it holds, pauses 0.1 s and tests again, without a limit.
    QCoro::Task<void> waitWhile(std::function<bool()> holds) const;
    // Writes the window's picture beside the output as its stem, "-", `name` and ".png"; the result is ignored.
    QCoro::Task<void> shot(const QString& name) const;

private:
    VudovaModel& model_;
    const QString line_;
    const CommandSetting& setting_;
    CommandText text_;
    std::optional<DemoStep> scene_;
};

} // namespace kestrava
