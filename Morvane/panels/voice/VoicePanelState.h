#pragma once

#include "editor/ModelStates.h"
#include "model/AIModel.h"
#include "speech/Voice.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

namespace kestrava {

class VudovaModel;

// What the voice settings panel shows, from the model's voice-over state. Pure, so each case of the panel is one
// row of a table.
struct VoicePanelState {
    struct Input {
        bool setupOnly = false;
        bool hasTake = false;
        bool usingMic = false;
        bool scriptLocked = false;
        bool generating = false;
        bool hasVoiceKey = false;
        std::size_t clips = 0;
        std::size_t pending = 0;
        bool stale = false;
        VoiceListState list;
        QString voiceID;
        QString voiceModel;
        std::vector<Voice> voices;
        std::vector<AIModel> models;

        static Input of(const VudovaModel& model, bool setupOnly);
    };

    enum class Speech { microphone, generated, plain };

    // False while a voice is being generated: the whole panel is disabled.
    bool enabled = true;
    // The recording's microphone note (and sound menu) under the header.
    bool microphoneNote = false;
    Speech speech = Speech::plain;
    QString speechNote;
    // The tighten row of the generated-voice form, and its second button.
    bool reRecord = false;
    bool reRecordEnabled = false;
    bool tightenEnabled = false;
    // The generate button's title; none when it is absent.
    std::optional<QString> generate;
    bool generateEnabled = false;
    QString modelTitle;
    // "Selected · name", or none for the note that asks for a voice.
    std::optional<QString> selectedVoice;
    bool staleNote = false;
    int listHeight = 150;

    static VoicePanelState of(const Input& input);
    // The title of the model menu: the chosen model's name, or "Choose a model".
    static QString modelTitleOf(const std::vector<AIModel>& models, const QString& chosen);
};

} // namespace kestrava
