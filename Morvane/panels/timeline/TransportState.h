#pragma once

#include <QString>

namespace kestrava {

class VudovaModel;

// What the transport bar shows and allows, from the model's state.
struct TransportState {
    // What the slot after the time readout holds.
    enum class Slot { cancelVideo, stopRecording, record };

    // The model's state, as plain values.
    struct Input {
        bool creating = false;
        bool running = false;
        bool hasSteps = false;
        bool locked = false;
        bool addressChanged = false;
        bool hasCapture = false;
        bool hasRecording = false;
        bool canSplit = false;
        bool generatingVoice = false;
        bool musicOperation = false;
        bool showMusic = false;
        bool revisionActive = false;
        bool musicIssue = false;
        bool tracksOpen = true;

        static Input of(const VudovaModel& model);
    };

    explicit TransportState(const Input& in);

    Slot slot = Slot::record;
    bool recordEnabled = false;
    // The separator and the split button follow the record button.
    bool showsSplit = false;
    bool splitEnabled = false;
    bool playbackEnabled = false;
    bool statusEnabled = false;
    // The music progress takes the place of the music problem and of the voice controls.
    bool showsMusicProgress = false;
    bool showsMusicProblem = false;
    bool showsZoom = false;

    // The record button's symbol, text and help for a project with or without a capture source.
    struct Record {
        QString symbol;
        QString text;
        QString help;
    };
    static Record record(bool hasCapture);
    static QString splitHelp(bool canSplit);
};

} // namespace kestrava
