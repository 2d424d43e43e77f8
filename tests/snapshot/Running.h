#pragma once

#include "base/Clock.h"
#include "editor/ModelFixture.h"
#include "snapshot/WindowSnapshot.h"
#include "support/StepOf.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

QT_BEGIN_NAMESPACE
// Failed expectations show the printed lines as text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace kestrava::test {

using Lines = std::vector<QString>;

// Runs snapshot lines against a model, collecting what they print; virtual time moves in small steps while a
// line waits, so its pauses cost no real time. A line that has not finished after 30 s fails the test.
class LineRunner {
public:
    LineRunner(VudovaModel& model, VirtualClock& clock, QUrl output = {})
        : model_(model)
        , clock_(clock)
        , setting_{std::move(output), [this](const QString& line) { printed_.push_back(line); }, &clock}
    {
    }

    std::vector<QString> run(const QString& line)
    {
        printed_.clear();
        bool done = false;
        const QCoro::Task<void> task = performed(line, &model_, &setting_, &done);
        QElapsedTimer real;
        real.start();
        while (!done && real.elapsed() < 30000) {
            clock_.advance(0.01);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        }
        if (!done)
            ADD_FAILURE() << "the line did not finish in 30 s: " << line.toStdString();
        return printed_;
    }

    // Virtual seconds that one line took.
    double timed(const QString& line)
    {
        const double start = clock_.now();
        run(line);
        return clock_.now() - start;
    }

private:
    static QCoro::Task<void> performed(QString line, VudovaModel* model, const CommandSetting* setting, bool* done)
    {
        co_await WindowSnapshot::perform(line, *model, *setting);
        *done = true;
    }

    VudovaModel& model_;
    VirtualClock& clock_;
    CommandSetting setting_;
    std::vector<QString> printed_;
};

// A model on virtual time with a runner of snapshot lines on it.
struct WordsFixture : ModelFixture {
    LineRunner lines{*model, clock};
};

// Scenes on a web page that wait `durations` seconds each.
inline DemoScript waitingScenes(std::initializer_list<double> durations)
{
    DemoScript script;
    script.url = QUrl(QStringLiteral("https://shop.example/"));
    for (const double duration : durations)
        script.steps.push_back(stepOf(StepAction::Wait{duration}, duration));
    return script;
}

} // namespace kestrava::test
