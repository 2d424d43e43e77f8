/*
 * Starts a run again: a script without a capture is recorded, a captured one goes through a new
 * walkthrough.
 */
#include "editor/VudovaModel.h"

namespace kestrava {

void VudovaModel::runAgent()
{
    const Batch batch(*this);
    if (!document_.script.capture) {
        beginRecording(false);
        return;
    }
    FilmChoice film;
    film.goal = FilmGoal::walkthrough;
    startWalkthrough({}, std::nullopt, std::nullopt, film);
}

} // namespace kestrava
