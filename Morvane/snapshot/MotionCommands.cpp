// Commands that tune the active camera template, open the motion panel, let the AI director choose the scenes'
// shots and report the template and the directed shots.

#include "capture/WalkthroughReview.h"
#include "editor/VudovaModel.h"
#include "snapshot/CommandTable.h"
#include "snapshot/ReportText.h"

#include <algorithm>

namespace kestrava {

namespace {

using Task = QCoro::Task<void>;

QString rawName(auto value)
{
    const std::string_view name = jsonName(value);
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

void printShots(const Command& c)
{
    const VudovaModel& model = c.model();
    const std::optional<FilmTimeline> timeline = model.filmTimeline();
    const auto count = [](const auto& entries) {
        return std::count_if(entries.begin(), entries.end(), [](const auto& entry) { return entry.has_value(); });
    };
    const long long shots = timeline ? count(timeline->shots) : 0;
    const long long synced = timeline ? count(timeline->syncPoints) : 0;
    c.print(QStringLiteral("directed ") + QString::number(shots) + QLatin1Char('/')
        + QString::number(model.script().steps.size()) + QStringLiteral(" \u00B7 ") + QString::number(synced)
        + QStringLiteral(" synced \u00B7 ") + model.directorIssue().value_or(QStringLiteral("ok")));
    if (!timeline)
        return;
    for (const std::optional<ShotPlan>& shot : timeline->shots)
        if (shot)
            c.print(QString::number(shot->index) + QStringLiteral(": ") + rawName(shot->camera) + QLatin1Char(' ')
                + rawName(shot->transition) + QLatin1Char(' ') + rawName(shot->title) + QStringLiteral(" at ")
                + report::number(shot->at) + QStringLiteral(", strength ") + report::number(shot->strength));
}

Task seeFrames(Command& c)
{
    VudovaModel& model = c.model();
    const std::optional<PlannerSource> provider
        = c.argument() == QLatin1String("on") ? std::optional(model.plannerSource()) : std::nullopt;
    model.editLaunchFilm([&provider](FilmChoice& choice) { choice.frameProvider = provider; });
    if (const std::shared_ptr<WalkthroughReview> review = model.walkthroughReview()) {
        FilmChoice choice = review->film();
        choice.frameProvider = provider;
        review->setFilm(choice);
    }
    co_return;
}

Task directShots(Command& c)
{
    VudovaModel& model = c.model();
    model.directShots(c.argument());
    if (c.word() == QLatin1String("startShots"))
        co_return;
    co_await c.waitWhile([&model] { return model.scriptLocked(); });
    printShots(c);
}

Task shotInfo(Command& c)
{
    printShots(c);
    co_return;
}

Task filmPanel(Command& c)
{
    VudovaModel& model = c.model();
    model.closeTools();
    model.setShowMotion(true);
    co_await c.pause(0.45);
}

Task result(Command& c)
{
    VudovaModel& model = c.model();
    if (c.argument() == QLatin1String("here")) {
        model.useResultFrame();
        co_return;
    }
    const bool on = c.argument() == QLatin1String("on");
    model.editFilm(QStringLiteral("Set Opening"), std::nullopt, [on](FilmStyle& style) { style.openOnResult = on; });
    co_return;
}

Task strength(Command& c)
{
    const double intensity = c.numbers().empty() ? 1.0 : c.numbers().front();
    c.model().editFilm(
        QStringLiteral("Camera Motion"), std::nullopt, [intensity](FilmStyle& style) { style.intensity = intensity; });
    co_return;
}

Task filmInfo(Command& c)
{
    const VudovaModel& model = c.model();
    const std::optional<FilmStyle> style = model.activeFilm();
    const std::optional<FilmTimeline> timeline = model.filmTimeline();
    const bool selected
        = style && (style->hero.has_value() || (style->direction.has_value() && style->direction->enabled));
    c.print(QStringLiteral("template: ") + (style ? rawName(style->filmTemplate) : QStringLiteral("original"))
        + QStringLiteral(", AI: ") + (style && style->suggested ? rawName(*style->suggested) : QStringLiteral("none"))
        + QStringLiteral(", hero: ") + report::number(timeline ? timeline->heroTime : 0.0)
        + QStringLiteral(", opening: ") + report::number(timeline ? timeline->opening : 0.0)
        + QStringLiteral(", selected: ") + report::truth(selected) + QStringLiteral(", strength: ")
        + report::number(style ? style->intensity : 0.0));
    co_return;
}

} // namespace

void addMotionCommands(CommandTable& table)
{
    table.add(43, {{"seeFrames", "on|off", "let the planner see the page's frames, or not"}}, seeFrames);
    table.add(44,
        {{"directShots", "[BRIEF]", "direct the camera's shots and wait for them"},
            {"startShots", "[BRIEF]", "start directing the camera's shots without waiting"}},
        directShots);
    table.add(45, {{"shotInfo", "", "print the shot report"}}, shotInfo);
    table.add(46, {{"filmPanel", "", "open the motion panel"}}, filmPanel);
    table.add(
        47, {{"result", "here|on|off", "make the playhead the result frame, or open the film on it or not"}}, result);
    table.add(49, {{"strength", "NUMBER", "set the camera motion's strength (1.0 without a number)"}}, strength);
    table.add(50, {{"filmInfo", "", "print the camera template's line"}}, filmInfo);
}

} // namespace kestrava
