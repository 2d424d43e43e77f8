#pragma once

#include "model/DemoScript.h"
#include "model/InteractionEvent.h"
#include "model/MicrophoneTake.h"
#include "model/Scratch.h"
#include "model/SourceRange.h"
#include "platform/media/MediaComposition.h"

#include <QCoro/QCoroTask>
#include <QSizeF>
#include <QUrl>
#include <QUuid>

#include <map>
#include <optional>
#include <vector>

namespace kestrava {

// One recorded take. Pointer samples are timeline times; slices are source ranges of the movie at `rawURL`,
// one per scene, or empty for the implied slices (scene i plays from its start time for its duration).
struct Recording {
    QUrl rawURL;
    // Seconds of the played timeline.
    double duration = 0;
    // Size in points of the recorded page viewport or window content.
    QSizeF viewport;
    std::vector<InteractionEvent> events;
    // Owner of the source movie when it is a scratch file.
    std::optional<Scratch::Media> media;
    std::vector<SourceRange> slices;
    std::optional<MicrophoneTake> microphone;

    // The implied slices of a script: each step from its start time for its duration, unscaled.
    static std::vector<SourceRange> impliedSlices(const DemoScript& script);

    // What plays the recording's pictures: the movie itself when it has no slices and no microphone take,
    // otherwise a composition of its slices' pieces at time scale 600. The microphone's sound entries are
    // added by the capture layer. Throws ExportError (noVideoTrack; encoder "A scene points past the end of
    // the source recording.") and MediaError.
    MediaAsset pictureAsset() const;
    // pictureAsset() on a worker thread.
    QCoro::Task<MediaAsset> asset() const;

    // Whether both recordings play the same pictures and sound.
    bool usesMedia(const Recording& other) const;
    // The slice scene `index` plays; none outside the script.
    std::optional<SourceRange> sceneRange(int index, const DemoScript& script) const;

    // The recording for a reordered, duplicated, removed or retimed script: every new step keeps the source,
    // pointer samples and transcript correction of its source step (`duplicates`: new id -> copied old id).
    // None when the new script is empty or a step cannot be placed.
    std::optional<Recording> recut(
        const DemoScript& from, const DemoScript& to, const std::map<QUuid, QUuid>& duplicates) const;

    // All fields; media compared by file.
    bool operator==(const Recording&) const = default;
};

} // namespace kestrava
