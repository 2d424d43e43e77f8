#pragma once

#include "model/VoiceClip.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>
#include <stop_token>

namespace kestrava {

// The text-to-speech seam of the editor model; both functions may be called from any thread.
struct SpeechClient {
    // The key to use now.
    std::function<std::optional<QString>()> key;
    // (text, voice id, model id, key, step id, text before, text after) to a clip.
    std::function<QCoro::Task<VoiceClip>(QString text, QString voiceID, QString modelID, QString key, QUuid stepID,
        QString before, QString after, std::stop_token token)>
        speak;

    // ElevenLabs through VoiceSynthesizer.
    static SpeechClient elevenLabs();
};

} // namespace kestrava
