#pragma once

#include "model/DemoScript.h"
#include "model/ProjectFile.h"
#include "model/Recording.h"
#include "model/VoiceClip.h"
#include "model/ZoomRegion.h"

#include <QUuid>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace kestrava {

// A scene shortened from its head or its tail, with the recording, voice clips and zoom regions that go with
// it and the time the editor shows afterwards. Built from the project's values; changes nothing.
struct SceneTrim {
    enum class Edge { head, tail };

    DemoScript script;
    Recording recording;
    std::map<QUuid, VoiceClip> voice;
    std::vector<ZoomRegion> regions;
    // Timeline time shown after the trim.
    double previewTime = 0;

    // `keeping` is the scene's new duration; `fps` the project's export frame rate. None when there is no
    // recording or step, fewer than 0.5 s would stay or less than one 1/600 s tick would go, or the slices
    // cannot follow.
    static std::optional<SceneTrim> make(const DemoScript& script, const std::optional<Recording>& recording,
        const std::map<QUuid, VoiceClip>& voice, const std::vector<ZoomRegion>& regions, std::int64_t fps,
        const QUuid& id, Edge edge, double keeping);
    // The same with the project's values and its export frame rate.
    static std::optional<SceneTrim> make(const ProjectFile& project, const QUuid& id, Edge edge, double keeping);
};

} // namespace kestrava
