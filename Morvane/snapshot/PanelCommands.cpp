// Commands that open and close the editor's panels and sheets, set export and watermark settings directly, record a
// finished export, type into the open text field and press the editor's keys; and the export of the movie.

#include "ai/LicenseManager.h"
#include "base/AppInfo.h"
#include "capture/WalkthroughSession.h"
#include "editor/VudovaModel.h"
#include "snapshot/CommandTable.h"
#include "snapshot/ReportText.h"
#include "snapshot/WindowSnapshot.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <cmath>
#include <limits>

namespace kestrava {

namespace {

using Task = QCoro::Task<void>;

// A whole number of an export setting: finite, not negative, cut toward zero; none otherwise.
std::optional<std::int64_t> whole(double value)
{
    if (!std::isfinite(value) || value < 0 || value >= 9.2233720368547758e18)
        return std::nullopt;
    return static_cast<std::int64_t>(value);
}

Task focus(Command& c)
{
    c.model().setFocusMode(!c.model().focusMode());
    co_await c.pause(0.5);
}

Task tools(Command& c)
{
    c.model().closeTools();
    if (c.word() == QLatin1String("style"))
        c.model().setInspectorOpen(true);
    co_await c.pause(0.5);
}

Task showSaved(Command& c)
{
    VudovaModel& model = c.model();
    const std::optional<QUrl> file = c.file();
    if (!file)
        co_return;
    const auto format
        = c.argument().endsWith(QLatin1String(".gif")) ? ExportSettings::Format::gif : ExportSettings::Format::mp4;
    model.saved(*file, model.script(), model.showWatermark(), format);
    model.setShowExport(true);
    co_await c.pause(1);
}

Task exportSheet(Command& c)
{
    c.model().setShowExport(!c.model().showExport());
    co_await c.pause(0.65);
}

Task watermark(Command& c)
{
    const bool on = c.argument() == QLatin1String("on");
    c.model().editSettings([on](VudovaSettings& settings) { settings.watermark = on; });
    co_await c.pause(0.25);
}

Task quality(Command& c)
{
    const std::vector<double>& numbers = c.numbers();
    const std::optional<std::int64_t> fps = numbers.empty() ? std::optional<std::int64_t>(30) : whole(numbers.back());
    const std::optional<std::int64_t> side
        = numbers.empty() ? std::optional<std::int64_t>(1080) : whole(numbers.front());
    if (!fps || !side)
        co_return;
    c.model().editExportSettings([&](ExportSettings& settings) {
        settings.fps = *fps;
        settings.shortSide = *side;
    });
}

// The editable multi-line text of the open popover.
QWidget* lineEditor()
{
    QWidget* popover = WindowSnapshot::popover();
    if (!popover)
        return nullptr;
    for (QTextEdit* edit : popover->findChildren<QTextEdit*>())
        if (edit->isVisible() && !edit->isReadOnly())
            return edit;
    for (QPlainTextEdit* edit : popover->findChildren<QPlainTextEdit*>())
        if (edit->isVisible() && !edit->isReadOnly())
            return edit;
    return nullptr;
}

// Replaces the editor's whole text as typing does, so that its owner hears of every change.
void typeInto(QWidget& editor, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(&editor)) {
        line->selectAll();
        line->insert(text);
        return;
    }
    QTextCursor cursor = qobject_cast<QTextEdit*>(&editor) ? qobject_cast<QTextEdit*>(&editor)->textCursor()
                                                           : qobject_cast<QPlainTextEdit*>(&editor)->textCursor();
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
}

Task fill(Command& c)
{
    const bool line = c.word() == QLatin1String("fillLine");
    if (line && !AppInfo::isolatedSession())
        co_return;
    QWidget* target = nullptr;
    if (line) {
        target = lineEditor();
    } else if (auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
               field && field->isVisible() && !field->isReadOnly()) {
        target = field;
    }
    if (!target) {
        c.print(line ? QStringLiteral("No line editor") : QStringLiteral("No active address field"));
        co_return;
    }
    typeInto(*target, c.argument());
    co_await c.pause(line ? 0.3 : 0.35);
}

Task key(Command& c)
{
    QWidget* main = WindowSnapshot::vudovaWindow();
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : main;
    if (!target)
        co_return;
    const bool record = c.word() == QLatin1String("keyRecord");
    const bool redo = c.word() == QLatin1String("keyRedo");
    const Qt::KeyboardModifiers modifiers
        = record || redo ? Qt::ControlModifier | Qt::ShiftModifier : Qt::KeyboardModifiers(Qt::ControlModifier);
    const int code = record ? Qt::Key_R : Qt::Key_Z;
    const QString text = record ? QStringLiteral("R") : redo ? QStringLiteral("Z") : QStringLiteral("z");
    QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
    QApplication::sendEvent(target, &press);
    co_await c.pause(record ? 0.7 : 0.35);
    const VudovaModel& model = c.model();
    if (record) {
        // A take still being finished settles first, so the line does not depend on the machine's speed.
        co_await c.waitWhile([&model] {
            return model.walkthrough()
                && model.walkthrough()->phase().kind == WalkthroughSession::Phase::Kind::processing;
        });
        const std::shared_ptr<WalkthroughSession>& session = model.walkthrough();
        c.print(QStringLiteral("recordKey: ") + (session ? report::state(session->phase()) : QStringLiteral("editor")));
    } else {
        c.print(
            c.word() + QStringLiteral(": ") + QString::number(model.script().steps.size()) + QStringLiteral(" steps"));
    }
}

QString exportStateText(const ExportState& state)
{
    switch (state.kind) {
    case ExportState::Kind::idle:
        return QStringLiteral("idle");
    case ExportState::Kind::exporting:
        return QStringLiteral("exporting(") + report::number(state.progress) + QLatin1Char(')');
    case ExportState::Kind::done:
        return QStringLiteral("done(") + state.url.toString() + QLatin1Char(')');
    case ExportState::Kind::failed:
        return QStringLiteral("failed(\"") + state.message + QStringLiteral("\")");
    }
    return {};
}

Task exportMovie(Command& c)
{
    VudovaModel& model = c.model();
    const std::optional<QUrl> file = c.file();
    if (!file)
        co_return;
    const bool gif = c.argument().endsWith(QLatin1String(".gif"));
    model.editExportSettings([gif](ExportSettings& settings) {
        settings.format = gif ? ExportSettings::Format::gif : ExportSettings::Format::mp4;
    });
    QElapsedTimer started;
    started.start();
    model.exportTo(*file, false);
    co_await c.waitWhile([&model] { return model.exportState().kind == ExportState::Kind::exporting; });
    c.print(QStringLiteral("export: ") + exportStateText(model.exportState()) + QStringLiteral(", ")
        + report::clock(double(started.nsecsElapsed()) / 1e9) + QLatin1Char('s'));
}

Task account(Command& c)
{
    VudovaModel& model = c.model();
    LicenseManager* session = model.license().session();
    if (session)
        co_await session->refresh();
    const std::optional<SceneAccount>* details = session ? &session->details() : nullptr;
    c.print(QStringLiteral("account: ")
        + (details && *details ? QStringLiteral("signed in") : QStringLiteral("signed out")));
    model.setShowAccount(!model.showAccount());
    co_await c.pause(0.5);
}

} // namespace

void addPanelCommands(CommandTable& table)
{
    table.add(53, {{"focus", "", "switch focus mode on or off"}}, focus);
    table.add(54, {{"style", "", "open the style inspector"}}, tools);
    table.add(55, {{"closeTools", "", "close the style inspector, zoom framing and motion panel"}}, tools);
    table.add(56, {{"showSaved", "FILE", "open the export popover as after saving FILE"}}, showSaved);
    table.add(57, {{"exportSheet", "", "open or close the export sheet"}}, exportSheet);
    table.add(58, {{"watermark", "on|off", "draw the signature mark or not"}}, watermark);
    table.add(59,
        {{"quality", "[SHORT-SIDE] [FPS]", "set the export's size and frame rate (1080 and 30 without numbers)"}},
        quality);
    table.add(60, {{"fillLine", "TEXT", "type TEXT into the popover's line editor"}}, fill);
    table.add(61, {{"fillAddress", "TEXT", "type TEXT into the address field"}}, fill);
    table.add(62, {{"keyRecord", "", "press Ctrl+Shift+R"}}, key);
    table.add(63, {{"keyUndo", "", "press Ctrl+Z"}, {"keyRedo", "", "press Ctrl+Shift+Z"}}, key);
    table.add(72, {{"account", "", "refresh the account, print it and open or close the account sheet"}}, account);
    table.add(
        101, {{"export", "FILE", "export the video to FILE (a GIF for .gif) and print the outcome"}}, exportMovie);
}

} // namespace kestrava
