#pragma once

#include "model/ExportSettings.h"
#include "platform/media/MediaComposition.h"
#include "render/VudovaScene.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

namespace kestrava {

// What the movie writer needs: the recorded pictures laid on the video timeline, the scene that draws every
// output frame, the output choices and, for an MP4, the sound track to join.
struct MovieJob {
    MediaAsset picture;
    // Seconds of the video timeline.
    double duration = 0;
    std::shared_ptr<const VudovaScene> scene;
    ExportSettings settings;
    // A finished sound file (AAC in ".m4a"); ignored for a GIF.
    std::optional<QString> sound;
    // Without `sound`: writes the sound track to a new file while the picture is drawn, answering false when
    // nothing sounds. Ignored for a GIF.
    std::function<bool(const QString& destination, const std::stop_token& token)> renderSound;
};

} // namespace kestrava
