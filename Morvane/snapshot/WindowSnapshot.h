#pragma once

#include "platform/input/SyntheticPointer.h"
#include "snapshot/Command.h"

#include <QCoro/QCoroTask>
#include <QPointF>
#include <QString>
#include <QUrl>

#include <vector>

class QWidget;
class QWindow;

namespace kestrava {

class VudovaModel;

// The scripted snapshot mode: it plays a command file against the running application and ends the process
// with a picture of its main window. A namespace of functions, no state.
namespace WindowSnapshot {

// Launcher (SnapshotRun.cpp). False when the command line asks for no snapshot; true once the run has started.
// Ends the process with status 1 when the command file cannot be read.
bool runIfRequested();

// Interpreter (Interpreter.cpp): runs one line; every problem ends in a report line or in nothing.
QCoro::Task<void> perform(const QString& line, VudovaModel& model, const CommandSetting& setting);

// Pictures (WindowPicture.cpp). Writes the main window to `file` and the visible popovers and the attached
// sheet beside it; false, with a line on standard error, when there is no main window.
QCoro::Task<bool> write(const QUrl& file);
// Waits, within a limit, until no view of `window` has a picture on the way or is still moving (PendingPicture);
// at once when `window` goes.
QCoro::Task<void> settled(QWidget* window);
// `output`'s folder and its file name without extension, followed by `suffix`.
QUrl besideOutput(const QUrl& output, const QString& suffix);

// Window lookup (WindowLookup.cpp). The window list: the application's top-level windows in the order they
// were made, visible or not, each with its widget (none for a window that is no widget).
struct ListedWindow {
    QWindow* window = nullptr;
    QWidget* widget = nullptr;
};
std::vector<ListedWindow> windowList();
// A window whose class name contains "Popover".
bool isPopover(const QWidget& window);
// The first visible window of the list that is a widget and no popover.
QWidget* vudovaWindow();
// The first visible popover of the list.
QWidget* popover();
// The visible window-modal dialog over `main`, or the one over it when it holds one.
QWidget* sheet(const QWidget& main);

// Pointer input (PointerInput.cpp), at a point in main-window coordinates (x to the right of the main window
// frame's left edge, y down from its top edge). Goes to the popover under the point, else the attached sheet,
// else the main window, through the window system, so that routing, enter and leave happen as for a real
// pointer. `enqueue` queues the event for the event loop; otherwise it is handled before the call returns.
using Pointer = SyntheticPointer::Kind;
void mouse(Pointer kind, QPointF point, bool enqueue);

} // namespace WindowSnapshot

} // namespace kestrava
