#include "editor/UndoHistory.h"

namespace kestrava {

void UndoHistory::add(Step step)
{
    switch (direction_) {
    case Direction::undoing:
        push(redo_, std::move(step));
        break;
    case Direction::redoing:
        push(undo_, std::move(step));
        break;
    case Direction::none:
        redo_.clear();
        push(undo_, std::move(step));
        break;
    }
}

void UndoHistory::clear()
{
    undo_.clear();
    redo_.clear();
}

void UndoHistory::push(std::deque<Step>& stack, Step step)
{
    stack.push_back(std::move(step));
    while (stack.size() > levels)
        stack.pop_front();
}

} // namespace kestrava
