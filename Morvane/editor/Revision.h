#pragma once

#include "capture/StepStatus.h"
#include "capture/WalkthroughReview.h"
#include "editor/FirstCut.h"
#include "editor/ModelStates.h"
#include "model/DemoScript.h"
#include "model/ExportSettings.h"
#include "model/MusicTrack.h"
#include "model/ProjectFile.h"
#include "model/Recording.h"
#include "model/VideoIntent.h"
#include "model/VideoLanguage.h"
#include "model/VoiceClip.h"
#include "model/VudovaSettings.h"
#include "model/ZoomRegion.h"

#include <QString>
#include <QUrl>
#include <QUuid>

#include <map>
#include <optional>
#include <vector>

namespace kestrava {

// One undo snapshot of the editor's document state. Media are not copied: the records share
// their scratch files, so a snapshot keeps them alive while it is held.
struct Revision {
    DemoScript script;
    QString prompt;
    std::vector<ZoomRegion> regions;
    std::map<QUuid, VoiceClip> clips;
    std::optional<MusicTrack> music;
    std::optional<Recording> recording;
    std::optional<FirstCut> draft;
    double position = 0;
    std::map<QUuid, StepStatus> status;
    EditorMode mode = EditorMode::live;
    VudovaSettings settings;
    ExportSettings output;
    QUuid documentID;
    std::optional<QUrl> fileURL;
    std::optional<ProjectFile> savedProject;
    VideoIntent intent = VideoIntent::launch;
    VideoLanguage language = VideoLanguage::match;
    bool needsPageLoad = false;
    VoiceState voiceIssue;
    std::optional<QString> videoNotice;
    // The walkthrough review with its visibility, when one was open.
    std::optional<WalkthroughReview::Draft> notes;
};

} // namespace kestrava
