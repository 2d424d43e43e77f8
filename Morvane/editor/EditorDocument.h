#pragma once

#include "capture/StepStatus.h"
#include "model/DemoScript.h"
#include "model/ExportSettings.h"
#include "model/MusicTrack.h"
#include "model/Recording.h"
#include "model/VideoIntent.h"
#include "model/VideoLanguage.h"
#include "model/VoiceClip.h"
#include "model/VudovaSettings.h"
#include "model/ZoomRegion.h"

#include <QString>
#include <QUuid>

#include <map>
#include <optional>
#include <vector>

namespace kestrava {

using VoiceClips = std::map<QUuid, VoiceClip>;
using StepStatuses = std::map<QUuid, StepStatus>;
using ZoomRegions = std::vector<ZoomRegion>;

// The project being edited.
struct EditorDocument {
    DemoScript script;
    VudovaSettings settings;
    ExportSettings exportSettings;
    // The scenario: what the video should show.
    QString prompt;
    ZoomRegions regions;
    std::optional<Recording> recording;
    VoiceClips voice;
    std::optional<MusicTrack> music;
    StepStatuses stepStatus;
    VideoIntent intent = VideoIntent::launch;
    VideoLanguage language = VideoLanguage::match;
};

} // namespace kestrava
