#pragma once

#include "model/DemoScript.h"
#include "model/ProjectFile.h"
#include "model/Recording.h"
#include "model/VoiceClip.h"
#include "model/ZoomRegion.h"

#include <QUuid>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace kestrava {

// The split of the scene under a timeline time into two scenes, with the recording, voice clips and zoom
// regions that go with it. Built from the project's values; changes nothing.
struct SceneCut {
    // The scene that was split; its first part keeps the id.
    QUuid sourceID;
    // The new second part.
    QUuid incomingID;
    DemoScript script;
    Recording recording;
    std::map<QUuid, VoiceClip> voice;
    std::vector<ZoomRegion> regions;

    // The step index and the offset inside it at `time`, when the cut leaves at least 0.5 s on each side.
    static std::optional<std::pair<std::size_t, double>> position(const DemoScript& script, double time);

    // None when there is no recording, no place to cut at `time`, or the slices cannot follow.
    static std::optional<SceneCut> make(const DemoScript& script, const std::optional<Recording>& recording,
        const std::map<QUuid, VoiceClip>& voice, const std::vector<ZoomRegion>& regions, double time);
    static std::optional<SceneCut> make(const ProjectFile& project, double time);
};

} // namespace kestrava
