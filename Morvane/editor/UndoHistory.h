#pragma once

#include "editor/Revision.h"

#include <QString>

#include <deque>
#include <optional>

namespace kestrava {

// The document's undo and redo stacks of named snapshots. A step registered while undoing goes
// to the redo stack, one registered while redoing to the undo stack; any other registration
// clears the redo stack. Beyond `levels` steps the oldest is dropped. Main thread only.
class UndoHistory {
public:
    static constexpr std::size_t levels = 35;

    struct Step {
        QString name;
        Revision revision;
    };

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    bool isUndoing() const { return direction_ == Direction::undoing; }
    bool isRedoing() const { return direction_ == Direction::redoing; }
    std::size_t undoCount() const { return undo_.size(); }
    std::size_t redoCount() const { return redo_.size(); }
    // The names shown in the Edit menu; empty when there is nothing to undo or redo.
    QString undoName() const { return undo_.empty() ? QString() : undo_.back().name; }
    QString redoName() const { return redo_.empty() ? QString() : redo_.back().name; }

    void add(Step step);

    // Takes the top step to undo (or redo) and runs `perform` with it while the direction is set,
    // so that what `perform` registers becomes the opposite step. An empty stack does nothing.
    template <typename Perform> void undo(Perform&& perform) { replay(undo_, Direction::undoing, perform); }
    template <typename Perform> void redo(Perform&& perform) { replay(redo_, Direction::redoing, perform); }

    void clear();

private:
    enum class Direction { none, undoing, redoing };

    template <typename Perform> void replay(std::deque<Step>& stack, Direction direction, Perform& perform)
    {
        if (stack.empty() || direction_ != Direction::none)
            return;
        Step step = std::move(stack.back());
        stack.pop_back();
        direction_ = direction;
        struct Reset {
            Direction& direction;
            ~Reset() { direction = Direction::none; }
        } const reset{direction_};
        perform(step);
    }

    static void push(std::deque<Step>& stack, Step step);

    std::deque<Step> undo_;
    std::deque<Step> redo_;
    Direction direction_ = Direction::none;
};

} // namespace kestrava
