#pragma once

#include "editor/VudovaModel.h"

#include <QObject>
#include <QPointer>

class QAction;
class QKeyEvent;

namespace kestrava {

// The editor's model keys, seen by the whole application before any widget or shortcut, so that they beat a
// text field's own Ctrl+Z and the page's Alt+Left and Alt+Right. The keys are those of the given actions:
// - record: runs the record command once per press while it can run (repeats are swallowed), else passes;
// - undo and redo: a focused text field's own history first, else the model's; while the document is locked
//   they do nothing anywhere;
// - the frame steps: the action runs when it is enabled; the key never reaches the widget.
// Keys pass untouched while a modal window or a popup is open. Main thread only.
class KeyFilter : public QObject {
public:
    struct Actions {
        QAction* record = nullptr;
        QAction* undo = nullptr;
        QAction* redo = nullptr;
        QAction* previousFrame = nullptr;
        QAction* nextFrame = nullptr;
    };

    KeyFilter(VudovaModel& model, Actions actions, QObject* parent = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Key { none, record, undo, redo, frame };

    Key keyOf(const QKeyEvent& event, QAction** frame) const;
    // Whether the key is taken; `act` is false for the shortcut override that precedes the press.
    bool take(Key key, QAction* frame, const QKeyEvent& event, bool act);

    QPointer<VudovaModel> model_;
    Actions actions_;
};

} // namespace kestrava
