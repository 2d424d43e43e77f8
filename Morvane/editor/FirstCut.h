#pragma once

#include "model/DemoScript.h"
#include "model/MusicTrack.h"
#include "model/Recording.h"
#include "model/Scratch.h"
#include "model/VudovaSettings.h"
#include "model/ZoomRegion.h"
#include "speech/VoiceTiming.h"

#include <QUrl>

#include <optional>
#include <vector>

namespace kestrava {

// The rendered first cut and everything it was rendered from; it is current while all of these
// still match the document. `media` keeps the movie's scratch file alive while the cut exists.
struct FirstCut {
    QUrl url;
    Recording recording;
    DemoScript script;
    VudovaSettings settings;
    std::vector<ZoomRegion> regions;
    std::vector<VoiceCue> voice;
    std::optional<MusicTrack> music;
    bool watermark = false;
    Scratch::Media media;
};

} // namespace kestrava
