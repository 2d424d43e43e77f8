/*
 * Prepares one command line for its handler and supplies the helpers that print, wait and take
 * pictures. The constructor parses the line and copies the numbered scene, so later edits to the
 * script don't alter it. The waits are coroutines on the setting's clock. Model and setting are
 * held by reference and must outlive the command.
 */
#include "snapshot/Command.h"

#include "editor/VudovaModel.h"
#include "model/FileError.h"
#include "model/LocalPath.h"
#include "snapshot/WindowSnapshot.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kestrava {

namespace {

// The longest single timer wait; longer pauses are made of several.
constexpr double longestWait = 3600;

} // namespace

void CommandSetting::standardOutput(const QString& line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    // The explicit length writes the line whole even if it holds a null character.
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

Command::Command(VudovaModel& model, const QString& line, const CommandSetting& setting)
    : model_(model)
    , line_(line)
    , setting_(setting)
    , text_(CommandText::parse(line))
{
    const auto& steps = model.script().steps;
    // position() has already checked the number against the count, so subtracting one gives a
    // valid index.
    if (const auto position = text_.position(steps.size()))
        scene_ = steps[*position - 1];
}

std::optional<QUrl> Command::file() const
{
    if (const std::optional<QString> path = LocalPath::absolute(argument()))
        return QUrl::fromLocalFile(*path);
    print(word() + QStringLiteral(": ") + FileError(FileError::Kind::unnamedPath).sentence());
    return std::nullopt;
}

QCoro::Task<void> Command::pause(double seconds) const
{
    // An infinite time would never count down to zero.
    if (!std::isfinite(seconds))
        co_return;
    while (seconds > 0) {
        // 7500 s is slept as 3600, 3600 and 300.
        const double step = std::min(seconds, longestWait);
        co_await setting_.clock->sleep(step, {});
        seconds -= step;
    }
}

QCoro::Task<void> Command::waitWhile(std::function<bool()> holds) const
{
    // The test comes before the first pause, so a condition that is already false costs no wait.
    while (holds())
        co_await pause(0.1);
}

QCoro::Task<void> Command::shot(const QString& name) const
{
    co_await WindowSnapshot::write(WindowSnapshot::besideOutput(setting_.output, u'-' + name + QStringLiteral(".png")));
}

} // namespace kestrava
