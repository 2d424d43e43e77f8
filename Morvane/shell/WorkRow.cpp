/*
 * Turns the model's panel flags into the set of columns to show, and gives each column its fixed
 * width. It holds no state, so equal flags give equal rows.
 */
#include "shell/WorkRow.h"

#include "editor/VudovaModel.h"

namespace kestrava {

WorkRow WorkRow::of(const Flags& flags)
{
    WorkRow row;
    // Focus mode overrides the other flags: the defaults mean no columns, no rail and a padding of
    // 10.
    if (flags.focusMode)
        return row;
    row.left = flags.showsReview && flags.hasReview ? Left::reviewSidebar : Left::scriptPane;
    // The order of the tests is the priority: with both showMusic and showSceneInspector set,
    // music wins.
    if (flags.showMotion)
        row.panel = Panel::motion;
    else if (flags.showMusic)
        row.panel = Panel::music;
    else if (flags.showEffects)
        row.panel = Panel::effects;
    else if (flags.inspectorOpen)
        row.panel = Panel::style;
    else if (flags.showSceneInspector)
        row.panel = Panel::scene;
    row.rail = true;
    row.trailingPadding = 6;
    return row;
}

WorkRow::Flags WorkRow::flags(const VudovaModel& model)
{
    // Filled by position, so the order must match the fields of Flags; they are all bool, and the
    // compiler wouldn't notice a swap.
    return {model.focusMode(), model.showsWalkthroughNotes(), model.walkthroughNotes() != nullptr, model.showMotion(),
        model.showMusic(), model.showEffects(), model.inspectorOpen(), model.showSceneInspector()};
}

int WorkRow::width(Left left)
{
    switch (left) {
    case Left::reviewSidebar:
        return 328;
    case Left::scriptPane:
        return 277;
    case Left::none:
        break;
    }
    return 0;
}

int WorkRow::width(Panel panel)
{
    switch (panel) {
    case Panel::motion:
        return 304;
    case Panel::music:
        return 290;
    case Panel::effects:
        return 286;
    case Panel::style:
        return 270;
    case Panel::scene:
        return 292;
    case Panel::none:
        break;
    }
    return 0;
}

} // namespace kestrava
