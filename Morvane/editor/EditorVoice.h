#pragma once

#include "base/TaskHandle.h"
#include "base/Wakeup.h"
#include "editor/ModelStates.h"
#include "model/AIModel.h"
#include "speech/Voice.h"

#include <QString>
#include <QUuid>

#include <memory>
#include <optional>
#include <vector>

namespace kestrava {

class AudioPlayer;

using AIModels = std::vector<AIModel>;
using Voices = std::vector<Voice>;

// The end of one piece of work in voiceTask.
struct VoiceRun {
    // Woken when the work has ended.
    Wakeup ended;
    // Set by then when the work was stopped rather than run to its end.
    std::shared_ptr<bool> stopped = std::make_shared<bool>(false);
};

// Voice-over choices and generation.
struct EditorVoice {
    bool autoVoice = true;
    QString voiceID;
    QString voiceModel = QStringLiteral("eleven_multilingual_v2");
    AIModels voiceModels;
    std::optional<QString> voiceModelNotice;
    // Token of the latest voice list load; a load whose token changed meanwhile drops its result.
    QUuid voiceLoad = QUuid::createUuid();
    Voices voices;
    VoiceListState voiceListState;
    VoiceState voiceState;
    // A voice service key is available.
    bool hasVoiceKey = false;
    // A key read is waiting on the keyring; no second one starts meanwhile.
    bool readingKeys = false;
    TaskHandle voiceTask;
    // A voice list load started by the model itself.
    TaskHandle voiceListTask;
    // The work in voiceTask.
    VoiceRun voiceRun;
    // Plays the voice track during playback.
    std::shared_ptr<AudioPlayer> voicePlayer;
};

} // namespace kestrava
