/*
 * Derives all the motion panel shows from one set of inputs, without widgets or state of its own.
 * The collection is settled first because the side button and template list depend on it. The
 * active style's fields come last and keep their defaults when no style is on.
 */
#include "panels/film/MotionState.h"

#include "panels/film/FilmBrowserState.h"
#include "shell/kit/Format.h"

#include <cmath>

namespace kestrava {

namespace {

// Scrolling areas lower than this show compact rows.
constexpr double compactBelow = 500;

} // namespace

QString MotionState::percentOf(double intensity)
{
    // Rounded before formatting, so the formatter gets a whole number: 0.625 gives 62.5, then 63.
    return Format::percent(std::round(intensity * 100), 0);
}

MotionState MotionState::of(const Inputs& in)
{
    MotionState state;
    if (in.stored && in.stored->enabled)
        state.active = in.stored;
    // A chosen collection wins; otherwise the stored style's template decides, even while that
    // style is switched off.
    state.goal = in.collection ? *in.collection
        : in.stored            ? templateGoal(in.stored->filmTemplate)
                               : FilmGoal::cinematic;
    state.goalName = FilmBrowserState::goalWord(state.goal);
    state.compact = in.height < compactBelow;
    state.columnEnabled = !in.locked || in.directing;
    state.original = !state.active;
    state.originalEnabled = state.active && !in.locked;
    // A suggestion takes the one side slot before the shortcut, and also shows while the stored
    // style is off.
    if (in.stored && in.stored->suggested) {
        state.side = Side::aiPick;
        state.sideTemplate = in.stored->suggested;
        state.sideText = QStringLiteral("AI pick \u00B7 ") + templateName(*in.stored->suggested);
        state.sideMuted = state.active && state.active->filmTemplate == *in.stored->suggested;
    } else if (state.active && templateGoal(state.active->filmTemplate) != state.goal) {
        state.side = Side::shortcut;
        state.sideTemplate = state.active->filmTemplate;
        state.sideText = templateName(state.active->filmTemplate);
    }
    state.options = goalOptions(state.goal);
    if (!state.active)
        return state;
    const FilmStyle& style = *state.active;
    state.selected = style.filmTemplate;
    state.percent = percentOf(style.intensity);
    state.resultLabel = style.filmTemplate == FilmTemplate::contrast ? QStringLiteral("Compare with result")
                                                                     : QStringLiteral("Show result first");
    state.titlesEnabled = in.captions;
    state.resultRow = style.openOnResult && in.heroTime.has_value();
    if (state.resultRow) {
        state.heroTime = Format::timecode(*in.heroTime);
        // Only a known opening of exactly 0 counts; an absent one leaves this false.
        state.noRoom = in.opening && *in.opening == 0;
    }
    state.canUseFrame = in.recorded;
    return state;
}

} // namespace kestrava
