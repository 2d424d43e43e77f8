// Commands that bring the window to the front, click, drag and hover with synthetic pointer events, wait and
// write intermediate pictures.

#include "editor/VudovaModel.h"
#include "snapshot/CommandTable.h"
#include "snapshot/ReportText.h"
#include "snapshot/VoiceListing.h"
#include "snapshot/WindowSnapshot.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace kestrava {

namespace {

using Task = QCoro::Task<void>;
using WindowSnapshot::Pointer;

// Sends one pointer event of the command. A command with a non-finite coordinate sends none, so no press is left
// without its release; a negative coordinate is a point left of or above the window.
void mouse(const Command& c, Pointer kind, QPointF point, bool enqueue)
{
    if (std::all_of(c.numbers().begin(), c.numbers().end(), [](double v) { return std::isfinite(v); }))
        WindowSnapshot::mouse(kind, point, enqueue);
}

Task front(Command& c)
{
    if (QWidget* main = WindowSnapshot::vudovaWindow()) {
        main->raise();
        main->activateWindow();
    }
    co_await c.pause(0.5);
    const QWidget* main = WindowSnapshot::vudovaWindow();
    c.print(QStringLiteral("front: active ")
        + report::truth(QGuiApplication::applicationState() == Qt::ApplicationActive) + QStringLiteral(", key ")
        + report::truth(main && main->isActiveWindow()));
}

Task panelPointer(Command& c)
{
    const QString failure = QStringLiteral("No panel for ") + c.word();
    QWidget* main = WindowSnapshot::vudovaWindow();
    if (c.numbers().size() != 2 || !main) {
        c.print(failure);
        co_return;
    }
    const bool onSheet = c.word() == QLatin1String("sheetClick");
    const QPointer<QWidget> window = main;
    const auto find = [&]() -> QWidget* {
        if (!window)
            return nullptr;
        return onSheet ? WindowSnapshot::sheet(*window) : WindowSnapshot::popover();
    };
    QWidget* target = find();
    if (target) {
        // The pointer acts on what the panel settles on, as a person waits for what they are about to press.
        co_await WindowSnapshot::settled(target);
        target = find();
    }
    if (!target) {
        c.print(failure);
        co_return;
    }
    const QPointF point
        = QPointF(target->geometry().topLeft() - main->geometry().topLeft()) + QPointF(c.numbers()[0], c.numbers()[1]);
    if (c.word() == QLatin1String("popHover")) {
        mouse(c, Pointer::moved, point, false);
    } else {
        // A control that follows the pointer inside its press finds the release already waiting.
        mouse(c, Pointer::leftUp, point, true);
        mouse(c, Pointer::leftDown, point, false);
    }
    co_await c.pause(0.48);
}

Task click(Command& c)
{
    const QPointF point(c.numbers()[0], c.numbers()[1]);
    mouse(c, Pointer::leftDown, point, false);
    co_await c.pause(0.06);
    mouse(c, Pointer::leftUp, point, false);
    co_await c.pause(0.6);
    c.print(QStringLiteral("click: playhead ") + report::clock(c.model().playhead()));
}

Task drag(Command& c)
{
    const QPointF from(c.numbers()[0], c.numbers()[1]);
    const QPointF to(c.numbers()[2], c.numbers()[3]);
    mouse(c, Pointer::leftDown, from, false);
    co_await c.pause(0.06);
    for (int i = 1; i <= 10; ++i) {
        mouse(c, Pointer::leftDragged, from + (to - from) * i / 10, false);
        co_await c.pause(0.02);
    }
    mouse(c, Pointer::leftUp, to, false);
    co_await c.pause(0.3);
    c.print(QStringLiteral("drag: playhead ") + report::clock(c.model().playhead()));
    printVoice(c);
}

Task wait(Command& c)
{
    co_await c.pause(c.numbers().empty() ? 1.0 : c.numbers().front());
}

Task shot(Command& c)
{
    co_await c.shot(c.argument());
}

} // namespace

void addPointerCommands(CommandTable& table)
{
    using Guard = CommandTable::Guard;
    table.add(102, {{"front", "", "bring the main window to the front and print whether it is"}}, front);
    table.add(103, {{"popClick", "X Y", "click at X Y in the open popover"}}, panelPointer);
    table.add(104,
        {{"popHover", "X Y", "move the pointer to X Y in the open popover"},
            {"sheetClick", "X Y", "click at X Y in the open sheet"}},
        panelPointer);
    table.add(
        105, {{"click", "X Y", "click at X Y in the main window and print what was hit"}}, click, Guard::exactly(2));
    table.add(106, {{"drag", "X1 Y1 X2 Y2", "drag from X1 Y1 to X2 Y2 in the main window"}}, drag, Guard::exactly(4));
    table.add(107, {{"wait", "[SECONDS]", "let the program run for SECONDS (1 without a number)"}}, wait);
    table.add(108, {{"shot", "NAME", "write the window's picture beside the output as OUT-NAME.png"}}, shot);
}

} // namespace kestrava
