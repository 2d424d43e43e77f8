#pragma once

#include "model/ExportSettings.h"

#include <QString>

namespace kestrava {

// What the export's voiceover row says: whether the movie carries sound, and in a few words which.
struct ExportVoice {
    // What the summary is made of.
    struct Facts {
        bool voiceEnabled = true;
        ExportSettings::Format format = ExportSettings::Format::mp4;
        bool usingMic = false;
        int clips = 0;
        bool pending = false;
        bool stale = false;
    };

    bool audio = false;
    QString summary;

    // The summary of `facts`, the most telling first: a silent GIF, muted, the microphone, no clips, changed lines,
    // the count of lines.
    static ExportVoice of(const Facts& facts);

    friend bool operator==(const ExportVoice&, const ExportVoice&) = default;
};

} // namespace kestrava
