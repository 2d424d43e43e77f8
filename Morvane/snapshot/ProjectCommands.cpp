// Commands that change the open project the way the editor's controls do.

#include "editor/VudovaModel.h"
#include "model/EnumCases.h"
#include "snapshot/CommandTable.h"
#include "snapshot/ReportText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kestrava {

namespace {

using Task = QCoro::Task<void>;

// A count or position that fits an int: finite, not negative, cut toward zero.
std::optional<int> wholeCount(double value)
{
    if (!std::isfinite(value) || value < 0 || value >= double(std::numeric_limits<int>::max()) + 1)
        return std::nullopt;
    return static_cast<int>(value);
}

Task theme(Command& c)
{
    c.model().setGraphite(c.argument() == QLatin1String("dark"));
    co_await c.pause(0.35);
}

Task edit(Command& c)
{
    if (c.scene())
        c.model().openEditor(c.scene()->id);
    co_await c.pause(0.5);
}

Task saveOrOpen(Command& c)
{
    VudovaModel& model = c.model();
    const std::optional<QUrl> file = c.file();
    if (!file)
        co_return;
    if (c.word() == QLatin1String("saveProject"))
        model.saveProject(*file);
    else
        model.openProject(*file);
    co_await c.waitWhile([&model] { return model.fileStatus().has_value(); });
    c.print(c.word() + QStringLiteral(": ") + model.fileError().value_or(QStringLiteral("ok")) + QStringLiteral(", ")
        + QString::number(model.script().steps.size()) + QStringLiteral(" scenes, ")
        + QString::number(model.voice().size()) + QStringLiteral(" clips, ") + report::number(model.duration())
        + QStringLiteral("s, recording ") + report::truth(model.recording().has_value()));
}

Task retime(Command& c)
{
    if (c.scene() && c.numbers().size() >= 2 && std::isfinite(c.numbers()[1])) {
        const double duration = std::clamp(c.numbers()[1], DemoStep::minDuration, DemoStep::maxDuration);
        c.model().update(c.scene()->id, true, [duration](DemoStep& step) { step.duration = duration; });
    }
    co_await c.pause(0.2);
}

Task split(Command& c)
{
    c.model().splitScene();
    co_await c.pause(0.35);
}

Task duplicate(Command& c)
{
    if (c.scene())
        c.model().duplicateStep(c.scene()->id);
    co_return;
}

Task move(Command& c)
{
    if (!c.scene() || c.numbers().size() < 2)
        co_return;
    if (const auto position = wholeCount(c.numbers()[1]))
        c.model().moveStep(c.scene()->id, *position - 1);
}

Task toggle(Command& c)
{
    VudovaModel& model = c.model();
    const QString& name = c.argument();
    if (name == QLatin1String("zoom"))
        model.toggleTrack<StyleField::zoomEnabled>();
    else if (name == QLatin1String("voice"))
        model.toggleTrack<StyleField::voiceEnabled>();
    else if (name == QLatin1String("captions"))
        model.toggleTrack<StyleField::captionsEnabled>();
    else if (name == QLatin1String("cursor"))
        model.toggleTrack<StyleField::showCursor>();
    co_return;
}

Task frame(Command& c)
{
    if (const auto value = caseNamed<BrowserFrame>(c.argument()))
        c.model().changeStyle<StyleField::frame>(*value);
    co_return;
}

Task captionStyle(Command& c)
{
    if (const auto value = caseNamed<CaptionStyle>(c.argument()))
        c.model().changeStyle<StyleField::captionStyle>(*value);
    co_return;
}

Task backdrop(Command& c)
{
    if (const auto value = caseNamed<BackdropPreset>(c.argument()))
        c.model().backdrop(*value);
    co_return;
}

Task padding(Command& c)
{
    if (!c.numbers().empty() && std::isfinite(c.numbers().front()))
        c.model().changeStyle<StyleField::canvasPadding>(std::clamp(c.numbers().front(), 0.0, 108.0));
    co_return;
}

Task text(Command& c)
{
    if (!c.scene() || c.parts().size() != 2)
        co_return;
    const QString caption = c.parts()[1];
    c.model().update(c.scene()->id, false, [caption](DemoStep& step) { step.caption = caption; });
}

Task reframe(Command& c)
{
    if (!c.scene())
        co_return;
    VudovaModel& model = c.model();
    model.selectStep(c.scene()->id);
    model.addZoom();
    const std::vector<double>& n = c.numbers();
    const auto region = model.editingFrame();
    if (region && n.size() >= 4 && std::all_of(n.begin() + 1, n.begin() + 4, [](double v) { return std::isfinite(v); })
        && n[1] >= 0) {
        model.setZoom(region->id, n[1]);
        model.focusZoom(region->id, QPointF(n[2], n[3]));
    }
    co_await c.pause(0.5);
}

} // namespace

void addProjectCommands(CommandTable& table)
{
    table.add(22, {{"theme", "dark|light", "switch to the dark or the light appearance"}}, theme);
    table.add(23, {{"edit", "SCENE", "open the editor on scene number SCENE"}}, edit);
    table.add(24,
        {{"saveProject", "FILE", "save the project as FILE and print the outcome"},
            {"openProject", "FILE", "open the project FILE and print the outcome"}},
        saveOrOpen);
    table.add(25, {{"retime", "SCENE SECONDS", "set how long scene SCENE lasts"}}, retime);
    table.add(26, {{"split", "", "split the scene at the playhead"}}, split);
    table.add(27, {{"duplicate", "SCENE", "duplicate scene SCENE"}}, duplicate);
    table.add(28, {{"move", "SCENE POSITION", "move scene SCENE to POSITION"}}, move);
    table.add(29, {{"toggle", "zoom|voice|captions|cursor", "switch that track on or off"}}, toggle);
    table.add(30, {{"frame", "none|light|dark", "choose the browser frame"}}, frame);
    table.add(31, {{"captionStyle", "ink|paper|signal", "choose the caption style"}}, captionStyle);
    table.add(
        32, {{"backdrop", "PRESET", "choose the backdrop (cobalt, alloy, copper, tide, dusk, …)"}}, backdrop);
    table.add(33, {{"padding", "POINTS", "set the canvas padding, 0 to 108 points"}}, padding);
    table.add(34, {{"text", "SCENE CAPTION", "set scene SCENE's caption"}}, text);
    table.add(35, {{"reframe", "SCENE SCALE X Y", "set the zoom and framing of scene SCENE"}}, reframe);
}

} // namespace kestrava
