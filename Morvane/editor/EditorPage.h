#pragma once

#include "base/TaskHandle.h"
#include "capture/PageLoadState.h"
#include "model/InteractionEvent.h"
#include "model/PageOverview.h"

#include <QString>

#include <optional>
#include <vector>

namespace kestrava {

using InteractionEvents = std::vector<InteractionEvent>;

// The address field and the live page.
struct EditorPage {
    QString urlText;
    PageLoadState loadState;
    // The project's page has not been loaded into the live view yet.
    bool needsPageLoad = false;
    // Each increase asks the address field for the keyboard focus.
    int requestAddressFocus = 0;
    std::optional<PageOverview> overview;
    // Pointer samples of the running recording run, drawn on the stage.
    InteractionEvents liveEvents;
    // A page load nobody waits for; it ends with the model.
    TaskHandle pageLoad;
};

} // namespace kestrava
