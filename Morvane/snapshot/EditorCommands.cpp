// Commands that open the effects panel and the new-video sheet, add effects by hand or with
// AI, plan a script and set the window's size, the video's shape and framing and the timeline zoom.

#include "editor/VudovaModel.h"
#include "model/EnumCases.h"
#include "snapshot/CommandTable.h"
#include "snapshot/ReportText.h"
#include "snapshot/WindowSnapshot.h"

#include <QWidget>

#include <cmath>

namespace kestrava {

namespace {

using Task = QCoro::Task<void>;

// The largest widget side Qt takes.
constexpr double largestSide = 16777215;

// Toggles the panel, so running it twice brings back the first state. Like the other handlers that
// pause, it keeps using the command after suspending, so the Command must live until the task has
// finished.
Task panel(Command& c)
{
    c.model().setShowEffects(!c.model().showEffects());
    co_await c.pause(0.5);
}

// Needs a known kind and a selected step; without either it ends with nothing changed and nothing
// printed. When no label is given, the effect keeps the text that defaults() set.
Task effect(Command& c)
{
    if (c.parts().empty())
        co_return;
    const auto kind = caseNamed<StepEffect::Kind>(c.parts()[0]);
    const auto selected = c.model().selectedStepID();
    if (!kind || !selected)
        co_return;
    StepEffect added = StepEffect::defaults(*kind);
    // The label is kept exactly, blanks included.
    if (c.parts().size() > 1)
        added.text = c.parts()[1];
    c.model().addEffect(*selected, added);
}

Task effects(Command& c)
{
    VudovaModel& model = c.model();
    // The prompt has to be in the model first, as applyEffectPrompt() takes no argument.
    model.setEffectPrompt(c.argument());
    model.applyEffectPrompt();
    // waitWhile() holds its own copy of the function across its pauses. The captured reference is
    // to the model, not to a local object, so it stays valid as long as the model does.
    co_await c.waitWhile([&model] { return model.planState().kind == PlanState::Kind::editingEffects; });
    c.print(QStringLiteral("effects: ") + model.effectNotice().value_or(QStringLiteral("none"))
        + QStringLiteral(", recording ") + report::truth(model.recording().has_value()));
}

Task plan(Command& c)
{
    VudovaModel& model = c.model();
    // A missing or unknown source leaves the current planner in place, and planning still goes
    // ahead.
    if (!c.parts().empty())
        if (const auto source = caseNamed<PlannerSource>(c.parts()[0]))
            model.setPlannerSource(*source);
    // The first word is taken as the source even when it names none, so the prompt starts at the
    // second word. With a single word the prompt is set to empty.
    model.setPrompt(c.parts().size() > 1 ? c.parts()[1] : QString());
    model.generatePlan();
    co_await c.waitWhile([&model] { return model.planState().kind == PlanState::Kind::planning; });
    // Read after the wait, so the report shows the script as it stands once the model has left the
    // planning state.
    const DemoScript& script = model.script();
    c.print(QStringLiteral("plan: ") + report::state(model.planState()) + QStringLiteral(", ")
        + QString::number(script.steps.size()) + QStringLiteral(" steps, ") + report::number(script.totalDuration())
        + u's');
    // One line per step, with "-" for a caption or narration that isn't set.
    for (const DemoStep& step : script.steps)
        c.print(QStringLiteral("  ") + report::number(step.duration) + QStringLiteral("s ") + step.title()
            + QStringLiteral(" | caption: ") + step.caption.value_or(QStringLiteral("-"))
            + QStringLiteral(" | narration: ") + step.narration.value_or(QStringLiteral("-")));
}

// A window side: finite, not negative and within what a widget takes.
std::optional<int> side(double value)
{
    // The range is checked before the conversion to int, so the rounded value fits. 800.5 becomes
    // 801, and zero and the largest side are both accepted.
    if (!std::isfinite(value) || value < 0 || value > largestSide)
        return std::nullopt;
    return static_cast<int>(std::lround(value));
}

Task size(Command& c)
{
    // Indexing without a length check relies on this command's row, whose guard demands exactly
    // two numbers.
    const auto width = side(c.numbers()[0]);
    const auto height = side(c.numbers()[1]);
    if (!width || !height)
        co_return;
    // Without a main window nothing is resized, but the pause still runs; a side out of range ends
    // the command before both.
    if (QWidget* main = WindowSnapshot::vudovaWindow())
        main->resize(*width, *height);
    co_await c.pause(0.5);
}

Task sizing(Command& c)
{
    // The whole argument is looked up as the name, not just its first word. An unknown name
    // changes nothing, and the pause still follows.
    if (const auto value = caseNamed<FrameSizing>(c.argument()))
        c.model().changeStyle<StyleField::sizing>(*value);
    co_await c.pause(0.35);
}

Task aspect(Command& c)
{
    // An unknown shape leaves the video as it is and still waits the full second.
    if (const auto value = caseNamed<AspectRatio>(c.argument()))
        c.model().setAspectRatio(*value);
    co_await c.pause(1.0);
}

Task zoom(Command& c)
{
    if (c.numbers().empty())
        co_return;
    // The first number anywhere in the argument counts. The check below is needed because
    // readNumber() also accepts infinity and not-a-number; zero is let through.
    const double value = c.numbers().front();
    if (std::isfinite(value) && value >= 0)
        c.model().setTimelineZoom(value);
    co_return;
}

Task newSheet(Command& c)
{
    c.model().setShowNewVideo(!c.model().showNewVideo());
    co_await c.pause(0.6);
}

} // namespace

void addEditorCommands(CommandTable& table)
{
    // The order numbers and words must differ from those of every other family, or add() throws.
    // Of these rows "size" alone has a guard; the other handlers that take arguments check them
    // after the match, so a bad argument still finds its row.
    table.add(110, {{"panel", "", "open or close the effects panel"}}, panel);
    table.add(111,
        {{"effect", "KIND [LABEL]", "add a badge, title, arrow, spotlight or outline to the selected scene"}},
        effect);
    table.add(112, {{"effects", "REQUEST", "ask AI for effects and print the outcome"}}, effects);
    table.add(114, {{"plan", "SOURCE PROMPT", "plan a script with that planner and print it"}}, plan);
    table.add(
        115, {{"size", "WIDTH HEIGHT", "resize the main window's content"}}, size, CommandTable::Guard::exactly(2));
    table.add(116, {{"sizing", "follow|fit", "choose how the frame is sized"}}, sizing);
    table.add(117, {{"aspect", "landscape|portrait|square", "change the video's shape"}}, aspect);
    table.add(118, {{"zoom", "NUMBER", "set the timeline's zoom"}}, zoom);
    table.add(119, {{"newSheet", "", "open or close the new-video sheet"}}, newSheet);
}

} // namespace kestrava
