#pragma once

#include "base/TaskHandle.h"
#include "model/CaptureSource.h"
#include "model/FilmChoice.h"
#include "model/MusicBrief.h"
#include "model/ProjectSetup.h"

#include <optional>

namespace kestrava {

// A window walkthrough the new-video flow asks the editor to start.
struct WalkthroughLaunch {
    CaptureSource::Kind source = CaptureSource::Kind::window;
    ProjectSetup setup;
};

// Start-up and what the new-video and welcome flows hand to it.
struct EditorLaunch {
    bool didStartEditing = false;
    bool startAutomatically = false;
    std::optional<MusicBrief> launchMusic;
    FilmChoice launchFilm;
    std::optional<WalkthroughLaunch> launchWalkthrough;
    // Page load of a project preview or of the project's own page.
    TaskHandle previewTask;
};

} // namespace kestrava
