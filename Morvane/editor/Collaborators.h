#pragma once

#include "base/Clock.h"
#include "editor/FileDialogs.h"
#include "editor/HostedAccount.h"
#include "editor/PageEngine.h"
#include "editor/StoredChoices.h"
#include "platform/audio/AudioEngine.h"

#include <functional>

#include <memory>

namespace kestrava {

// Everything outside the editor model that it reaches through a seam. The program wires the live
// ones; tests wire their own. Keys go through StoredKeys (Keychain::useStore in tests).
struct Collaborators {
    std::unique_ptr<PageEngine> engine;
    std::unique_ptr<HostedAccount> license;
    // Supplied by the windows; none where no window exists.
    std::shared_ptr<FileDialogs> dialogs;
    // The media clock: undo merging, waits.
    Clock* clock = &Clock::system();
    StoredChoices choices;
    // Makes the sound output of playback on the clock: the system's device, or a null output without one.
    std::function<std::shared_ptr<AudioEngine>(Clock&)> audio = AudioEngine::forDefaultOutput;

    // The automation engine, the hosted-account session, the system clock and the user's settings.
    static Collaborators live();
};

} // namespace kestrava
