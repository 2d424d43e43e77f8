#pragma once

#include "base/Json.h"
#include "model/Scratch.h"
#include "model/VoiceWord.h"

#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>
#include <vector>

namespace kestrava {

// One synthesised narration line of one scene. A project holds at most one per step.
struct VoiceClip {
    // How a scene was retimed to fit its narration.
    struct Pace {
        // The step's duration before it was fitted, and the one it was given.
        double original = 0;
        double narrated = 0;

        static Pace fromJson(const JsonReader& in);
        Json toJson() const;
        bool operator==(const Pace&) const = default;
    };

    QUuid stepID;
    QString text;
    QString voiceID;
    QString modelID;
    // Seconds from the start of the step.
    double offset = 0;
    // Seconds of audio.
    double duration = 0;
    QUrl url;
    // Times from the start of the clip's audio.
    std::vector<VoiceWord> words;
    // Owner of the audio file when it is a scratch file.
    std::optional<Scratch::Media> media;
    // The step whose piece follows when one paragraph was synthesised at once and split per scene.
    std::optional<QUuid> continuation;
    std::optional<Pace> pace;

    // All fields; media compared by file.
    bool operator==(const VoiceClip&) const = default;
};

} // namespace kestrava
