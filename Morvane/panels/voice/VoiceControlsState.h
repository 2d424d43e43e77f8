#pragma once

#include "editor/ModelStates.h"

#include <QString>

#include <cstddef>

namespace kestrava {

class VudovaModel;

// What the voice-over controls of the transport bar show, from the model. Pure, so every state is a table row.
struct VoiceControlsState {
    struct Input {
        VoiceState voice;
        bool usingMic = false;
        std::size_t conflicts = 0;
        std::size_t pending = 0;
        bool hasTake = false;
        bool longPauses = false;
        bool reviewShown = false;
        bool revising = false;
        QString callToAction;

        static Input of(const VudovaModel& model);
    };

    enum class Status { none, generating, failed, overlaps };

    Status status = Status::none;
    // The progress text, "Voice failed" or the overlap count.
    QString statusText;
    // The failure message, shown as the status's help.
    QString failure;
    // While generating: only Stop in the middle.
    bool stop = false;
    bool tighten = false;
    // The recording's sound menu.
    bool soundMenu = false;
    bool fit = false;
    bool generate = false;
    // The generate button shows its text beside the symbol (only the symbol with overlaps).
    bool generateText = false;
    QString generateLabel;
    QString settingsSymbol;
    bool settingsEnabled = true;

    static VoiceControlsState of(const Input& input);
    // The progress text while generating: the part being recorded, or what a total of 0 or 1 means.
    static QString progress(int done, int total);
};

} // namespace kestrava
