// The inputs of an AI-made video (language, intent, planner and model, address), the one-click creation and its
// report, stopping and cancelling long work, the new-video sheet, "Edit with AI" and copying the first cut.

#include "editor/VudovaModel.h"
#include "snapshot/CommandTable.h"
#include "snapshot/ReportText.h"

#include <QFile>

namespace kestrava {

namespace {

using Task = QCoro::Task<void>;

// The value whose stored name is exactly `text`.
template <typename E> std::optional<E> named(const QString& text)
{
    // The match is exact, including case. The name's size is passed along, so the conversion does
    // not rely on a terminating zero.
    for (const auto& [value, name] : JsonEnumNames<E>::names)
        if (text == QString::fromUtf8(name.data(), qsizetype(name.size())))
            return value;
    return std::nullopt;
}

// Prints the state of the video, of its audio, the prompt and then one indented line per step with
// title and caption. create and finish share it, so both end with the same report. Missing
// optional values get a word or an empty text: no notice prints "ok", no caption leaves nothing
// after the bar.
void printVideo(const Command& c)
{
    const VudovaModel& model = c.model();
    c.print(QStringLiteral("video: ") + report::state(model.planState()) + QStringLiteral(", ")
        + report::state(model.runState()) + QStringLiteral(", ") + QString::number(model.script().steps.size())
        + QStringLiteral(" steps, ") + QString::number(model.failedStepCount()) + QStringLiteral(" failed, ")
        + QString::number(model.voice().size()) + QStringLiteral(" clips, MP4 ")
        + report::truth(model.firstCutURL().has_value()) + QStringLiteral(", ")
        + model.videoNotice().value_or(QStringLiteral("ok")));
    c.print(QStringLiteral("audio: ") + report::state(model.voiceState()) + QStringLiteral(", ")
        + QString::number(model.voiceConflicts().size()) + QStringLiteral(" overlaps"));
    c.print(QStringLiteral("description: ") + model.prompt());
    for (const DemoStep& step : model.script().steps)
        c.print(QStringLiteral("  ") + step.title() + QStringLiteral(" | ") + step.caption.value_or(QString()));
}

// Waits while the document is held or the first cut is rendered.
Task creationWait(const Command& c)
{
    const VudovaModel& model = c.model();
    // Both conditions must be false at once. Waiting for the lock alone could let the report run
    // while the cut is still being rendered, before its MP4 is there.
    co_await c.waitWhile([&model] { return model.scriptLocked() || model.renderingCut(); });
}

// An unknown code is not ignored: it sets the language to match, replacing an earlier choice.
Task language(Command& c)
{
    c.model().setLanguage(named<VideoLanguage>(c.argument()).value_or(VideoLanguage::match));
    co_return;
}

Task intent(Command& c)
{
    c.model().setIntent(named<VideoIntent>(c.argument()).value_or(VideoIntent::launch));
    co_return;
}

// Unlike language and intent, an unknown name here leaves the current source as it is.
Task provider(Command& c)
{
    if (const std::optional<PlannerSource> source = named<PlannerSource>(c.argument()))
        c.model().setPlannerSource(*source);
    co_return;
}

// Takes the source from the first part and the model from the second, both optional. The first
// part is tried as a source only, so a model can't be given alone; with an unknown source the
// second part is still set as the model.
Task planner(Command& c)
{
    VudovaModel& model = c.model();
    const std::vector<QString>& parts = c.parts();
    if (!parts.empty())
        if (const std::optional<PlannerSource> source = named<PlannerSource>(parts[0]))
            model.setPlannerSource(*source);
    if (parts.size() > 1)
        model.setPlannerModel(parts[1]);
    // This toggles the planner settings, so a second planner command hides them again.
    model.setShowPlannerSettings(!model.showPlannerSettings());
    co_await c.pause(0.5);
}

// Waits a fixed four seconds after starting the load and does not check whether the page has
// arrived.
Task url(Command& c)
{
    c.model().setUrlText(c.argument());
    c.model().loadPage();
    co_await c.pause(4);
}

// Serves three command words that differ in two places: local switches to the built-in planner
// first, and begin returns without waiting or printing. The source and the address must be set
// before makeVideo, which takes no arguments and is started on the model as it stands.
Task create(Command& c)
{
    VudovaModel& model = c.model();
    if (c.word() == QLatin1String("local"))
        model.setPlannerSource(PlannerSource::builtIn);
    model.setUrlText(c.argument());
    model.makeVideo();
    // The creation goes on after this return; finish can later wait for it and print the report.
    if (c.word() == QLatin1String("begin"))
        co_return;
    co_await creationWait(c);
    printVideo(c);
}

Task finish(Command& c)
{
    co_await creationWait(c);
    printVideo(c);
}

// A progress label marks a creation under way, which is cancelled; without one the agent is
// stopped instead. The wait covers both cases, whichever branch was taken.
Task stop(Command& c)
{
    VudovaModel& model = c.model();
    if (model.progressLabel())
        model.cancelCreation();
    else
        model.stopAgent();
    co_await c.waitWhile([&model] { return model.isRunning() || model.progressLabel().has_value(); });
}

// Looks at the progress label every 0.05 seconds until it is gone, and returns at once if there
// was none. Unlike stop, it does not wait for isRunning to turn false.
Task cancel(Command& c)
{
    VudovaModel& model = c.model();
    model.cancelCreation();
    while (model.progressLabel())
        co_await c.pause(0.05);
}

Task startWebsite(Command& c)
{
    c.model().startWebsite();
    co_return;
}

Task revise(Command& c)
{
    VudovaModel& model = c.model();
    model.setRevisionPrompt(c.argument());
    model.reviseVideo();
    // Waits for the script lock only, not for a cut being rendered as creationWait does, so the
    // line below reports the planning result and not a finished video.
    co_await c.waitWhile([&model] { return model.scriptLocked(); });
    c.print(QStringLiteral("revision: ") + report::state(model.planState()) + QStringLiteral(", ")
        + model.revisionNotice().value_or(QStringLiteral("none")));
}

// Without a rendered cut or a usable target file the command ends silently and copies nothing.
Task saveCut(Command& c)
{
    const std::optional<QUrl> cut = c.model().firstCutURL();
    if (!cut)
        co_return;
    const std::optional<QUrl> file = c.file();
    if (!file)
        co_return;
    // Like the file manager's copy: an existing file stays, a missing folder fails, neither is reported.
    QFile::copy(cut->toLocalFile(), file->toLocalFile());
    co_return;
}

} // namespace

void addVideoCommands(CommandTable& table)
{
    table.add(38, {{"language", "CODE", "set the video's language (\"match\" for an unknown code)"}}, language);
    table.add(39, {{"provider", "SOURCE", "choose the planner source"}}, provider);
    table.add(40, {{"stop", "", "stop the running creation or run"}}, stop);
    table.add(51, {{"intent", "INTENT", "set the video's intent (\"launch\" for an unknown name)"}}, intent);
    table.add(52, {{"revise", "INSTRUCTION", "revise the video with AI and wait for it"}}, revise);
    table.add(64, {{"cancel", "", "cancel the running creation and wait until it stops"}}, cancel);
    table.add(65, {{"startWebsite", "", "open the new-video sheet"}}, startWebsite);
    // These words share one handler, which tells them apart by c.word(). Renaming local or begin
    // here without changing create would make it act as auto.
    table.add(66,
        {{"auto", "ADDRESS", "make a video of the page at ADDRESS and print it"},
            {"local", "ADDRESS", "as auto, with the built-in planner"},
            {"begin", "ADDRESS", "start making a video of the page at ADDRESS"}},
        create);
    table.add(67, {{"finish", "", "wait for the video being made and print it"}}, finish);
    table.add(68, {{"savecut", "FILE", "copy the rendered first cut to FILE"}}, saveCut);
    table.add(70, {{"url", "ADDRESS", "load the page at ADDRESS"}}, url);
    table.add(71, {{"planner", "[SOURCE] [MODEL]", "choose the planner source and model"}}, planner);
}

} // namespace kestrava
