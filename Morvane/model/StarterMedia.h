#pragma once

#include "base/Json.h"
#include "model/DemoScript.h"
#include "model/Recording.h"
#include "model/VoiceClip.h"
#include "model/VoiceWord.h"
#include "model/ZoomRegion.h"

#include <QString>
#include <QUuid>

#include <map>
#include <optional>
#include <vector>

namespace kestrava {

// The sample project's ready-made recording, narration and zoom regions, read from the "Starter"
// resource folder ("Source.json", "Source.mp4", "Narration.json", "velmora-N.caf").
struct StarterMedia {
    // One line of "Narration.json"; word times count from the start of the line's audio.
    struct Line {
        // Timeline seconds.
        double start = 0;
        QString text;
        std::vector<VoiceWord> words;

        static Line fromJson(const JsonReader& in);
        Json toJson() const;
        bool operator==(const Line&) const = default;
    };

    static constexpr double viewportWidth = 1440;
    static constexpr double viewportHeight = 810;
    static inline const QString voiceID = QStringLiteral("sxx2Y0PsCvTSFNV4c0Dj");
    static inline const QString modelID = QStringLiteral("eleven_multilingual_v2");

    Recording recording;
    std::map<QUuid, VoiceClip> voice;
    std::vector<ZoomRegion> regions;

    // None unless `script` is the built-in sample (same address, landscape, the same actions in order)
    // and the recording's resources are present and fit it. Narration that is missing or does not match
    // a step's text only leaves those steps without a clip.
    static std::optional<StarterMedia> load(const DemoScript& script);

    // The folder the resources are read from.
    static QString folder();
    // The audio file of scene `index`.
    static QString audioName(int index);
};

} // namespace kestrava
