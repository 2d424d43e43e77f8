// Commands that make, shape and report the background music, pace the narration, follow a recording run and play
// the video with its sound.

#include "editor/VudovaModel.h"
#include "snapshot/CommandTable.h"
#include "snapshot/ReportText.h"
#include "snapshot/VoiceListing.h"

#include <algorithm>
#include <cmath>

namespace kestrava {

namespace {

using Task = QCoro::Task<void>;

void printMusic(const Command& c)
{
    const VudovaModel& model = c.model();
    if (const std::optional<MusicTrack>& track = model.music()) {
        const MusicTrack::Info& info = track->info;
        c.print(QStringLiteral("music: ") + report::number(info.duration) + QStringLiteral("s, level ")
            + report::number(info.volume) + QStringLiteral(", duck ") + report::truth(info.duck)
            + QStringLiteral(", enabled ") + report::truth(info.enabled));
    }
    c.print(QStringLiteral("music issue: ") + model.musicIssue().value_or(QStringLiteral("none")));
}

MusicBrief customBrief(const QString& description)
{
    return MusicBrief{MusicMood::custom, description, std::nullopt};
}

Task musicWork(Command& c)
{
    VudovaModel& model = c.model();
    if (c.word() == QLatin1String("importMusic")) {
        const std::optional<QUrl> file = c.file();
        if (!file)
            co_return;
        model.importMusic(*file);
    } else {
        if (!c.argument().isEmpty())
            model.setMusicBrief(customBrief(c.argument()));
        model.composeMusic();
    }
    co_await c.waitWhile([&model] { return model.musicBusy() || model.renderingCut(); });
    printMusic(c);
}

Task musicInfo(Command& c)
{
    printMusic(c);
    co_return;
}

Task musicStyle(Command& c)
{
    c.model().setMusicBrief(customBrief(c.argument()));
    co_await c.pause(0.35);
}

Task music(Command& c)
{
    VudovaModel& model = c.model();
    const QString& action = c.argument();
    if (action == QLatin1String("toggle") || action == QLatin1String("duck")) {
        model.toggleMusic(action == QLatin1String("duck"));
    } else if (action == QLatin1String("remove")) {
        model.removeMusic();
    } else if (action == QLatin1String("show")) {
        model.closeTools();
        model.setShowMusic(true);
    } else if (!c.numbers().empty()) {
        model.setMusicLevel(c.numbers().front());
    }
    co_await c.pause(0.35);
}

Task pacing(Command& c)
{
    VudovaModel& model = c.model();
    if (c.word() == QLatin1String("tighten"))
        model.tightenVoice();
    else
        model.generateVoice(std::nullopt, false, std::nullopt, true);
    co_await c.waitWhile([&model] { return model.isGeneratingVoice() || model.renderingCut(); });
    c.print(QStringLiteral("pacing: ") + report::state(model.voiceState()) + QStringLiteral(", ")
        + report::number(model.duration()) + QStringLiteral("s, ") + QString::number(model.voiceConflicts().size())
        + QStringLiteral(" overlaps"));
    printVoice(c);
}

Task fit(Command& c)
{
    VudovaModel& model = c.model();
    model.fitStepsToVoice();
    QStringList durations;
    for (const DemoStep& step : model.script().steps)
        durations.append(report::number(step.duration));
    c.print(QStringLiteral("fit: durations [") + durations.join(QStringLiteral(", ")) + QStringLiteral("], ")
        + QString::number(model.voiceConflicts().size()) + QStringLiteral(" conflicts"));
    co_return;
}

Task run(Command& c)
{
    std::optional<double> pictureAt;
    if (!c.numbers().empty()) {
        if (!std::isfinite(c.numbers().front()))
            co_return;
        // A time before the start is reached at once.
        pictureAt = c.numbers().front();
    }
    VudovaModel& model = c.model();
    model.runAgent();
    while (model.isRunning()) {
        if (pictureAt && model.playhead() >= *pictureAt) {
            pictureAt.reset();
            co_await c.shot(QStringLiteral("run"));
        }
        co_await c.pause(0.05);
    }
    const double recorded = model.recording() ? model.recording()->duration : 0.0;
    c.print(QStringLiteral("run: ") + report::state(model.runState()) + QStringLiteral(", ")
        + QString::number(model.failedStepCount()) + QStringLiteral(" failed steps, recording ")
        + report::number(recorded) + QLatin1Char('s'));
}

Task mode(Command& c)
{
    c.model().setMode(c.argument() == QLatin1String("live") ? EditorMode::live : EditorMode::review);
    co_return;
}

Task playMix(Command& c)
{
    VudovaModel& model = c.model();
    model.play();
    co_await c.pause(1.1);
    const double first = model.playhead();
    model.toggleMusic(false);
    co_await c.pause(0.5);
    const double second = model.playhead();
    model.setMusicLevel(0.32);
    model.toggleMusic(false);
    co_await c.pause(0.5);
    const double third = model.playhead();
    model.toggleMusic(true);
    co_await c.pause(1.1);
    c.print(QStringLiteral("mix positions: ") + report::number(first) + QStringLiteral(", ") + report::number(second)
        + QStringLiteral(", ") + report::number(third) + QStringLiteral(", ") + report::number(model.playhead())
        + QStringLiteral(", playing ") + report::truth(model.isPlaying()) + QStringLiteral(", ")
        + report::state(model.voiceState()));
    model.pause();
}

Task loopMix(Command& c)
{
    VudovaModel& model = c.model();
    model.setLoops(true);
    model.seek(std::max(model.duration() - 0.65, 0.0));
    model.play();
    co_await c.pause(1.6);
    c.print(QStringLiteral("loop: ") + report::number(model.playhead()) + QStringLiteral(", playing ")
        + report::truth(model.isPlaying()) + QStringLiteral(", ") + report::state(model.voiceState()));
    model.pause();
    model.setLoops(false);
}

// A length that is not finite plays nothing; a negative one reports and takes the picture at once.
Task play(Command& c)
{
    const double seconds = c.numbers().empty() ? 1.0 : c.numbers().front();
    if (!std::isfinite(seconds))
        co_return;
    VudovaModel& model = c.model();
    model.play();
    co_await c.pause(seconds);
    c.print(QStringLiteral("play: playhead ") + report::clock(model.playhead()) + QStringLiteral(", playing ")
        + report::truth(model.isPlaying()) + QStringLiteral(", voice ") + report::state(model.voiceState()));
    co_await c.shot(QStringLiteral("play"));
    model.pause();
}

} // namespace

void addMusicCommands(CommandTable& table)
{
    table.add(87,
        {{"compose", "[DESCRIPTION]", "compose music and print the music report"},
            {"importMusic", "FILE", "import FILE as the music and print the music report"}},
        musicWork);
    table.add(88, {{"musicInfo", "", "print the music report"}}, musicInfo);
    table.add(90, {{"musicStyle", "DESCRIPTION", "describe the music to compose"}}, musicStyle);
    table.add(92,
        {{"music", "toggle|duck|remove|show|LEVEL",
            "switch music or ducking, remove or show it, or set its level"}},
        music);
    table.add(93,
        {{"tighten", "", "tighten the voice-over's pacing and print it"},
            {"reread", "", "read the narration again and print the pacing"}},
        pacing);
    table.add(94, {{"fit", "", "fit the scenes to their voice-over and print it"}}, fit);
    table.add(95, {{"run", "[SECONDS]", "record the script, picture the playhead at SECONDS, print the run"}}, run);
    table.add(97, {{"mode", "live|review", "switch the stage to live or review"}}, mode);
    table.add(98, {{"playMix", "", "play while changing the music, then print the positions"}}, playMix);
    table.add(99, {{"loopMix", "", "play across the loop point and print the playhead"}}, loopMix);
    table.add(100, {{"play", "[SECONDS]", "play for SECONDS (1 without a number), print and picture it"}}, play);
}

} // namespace kestrava
