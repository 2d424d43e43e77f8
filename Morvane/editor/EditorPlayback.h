#pragma once

#include "base/TaskHandle.h"
#include "editor/ModelStates.h"
#include "export/AudioProgram.h"
#include "platform/media/FrameCache.h"

#include <QImage>
#include <QUuid>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace kestrava {

class AudioEngine;
class AudioPlayer;
class MoviePlayer;

using Thumbnails = std::map<QUuid, QImage>;
using Filmstrips = std::map<QUuid, std::vector<QImage>>;

// Playback of the recorded movie and the scene pictures.
struct EditorPlayback {
    EditorMode mode = EditorMode::live;
    // Seconds on the timeline.
    double playhead = 0;
    bool isPlaying = false;
    bool loops = false;
    double timelineZoom = 1.0;
    // Compared by identity.
    std::shared_ptr<MoviePlayer> player;
    Thumbnails thumbnails;
    Filmstrips strips;
    // The decoded pictures of the thumbnails and strips, kept for the next reading of a recut take; shared with the
    // readings on worker threads.
    std::shared_ptr<FrameCache> pictures = std::make_shared<FrameCache>();
    bool preparingAudio = false;
    std::optional<AudioPreview> previewAudio;
    TaskHandle playTask;
    TaskHandle playbackSetup;
    TaskHandle thumbnailTask;
    TaskHandle stripTask;
    // The sound output every player plays on and the clock of playback; made when first needed.
    std::shared_ptr<AudioEngine> audio;
    // The players of the audio preview's beds; present only while playing.
    std::shared_ptr<AudioPlayer> voicePlayer;
    std::shared_ptr<AudioPlayer> musicPlayer;
};

} // namespace kestrava
