#pragma once

#include "base/TaskHandle.h"
#include "editor/ModelStates.h"
#include "model/MusicBrief.h"

#include <QString>

#include <memory>
#include <optional>

namespace kestrava {

class AudioPlayer;

// The music request and music work.
struct EditorMusic {
    MusicBrief musicBrief;
    std::optional<MusicOperation> musicOperation;
    std::optional<QString> musicIssue;
    TaskHandle musicTask;
    // Plays the music during playback.
    std::shared_ptr<AudioPlayer> musicPlayer;
};

} // namespace kestrava
