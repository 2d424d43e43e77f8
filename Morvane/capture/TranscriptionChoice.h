#pragma once

#include <QString>

#include <variant>

namespace kestrava {

// How the microphone track of a take is to be transcribed.
struct TranscriptionChoice {
    // On this computer, in the speech language of a locale identifier ("en_US").
    struct Device {
        QString locale;
        friend bool operator==(const Device&, const Device&) = default;
    };
    // Decide after recording.
    struct Later {
        friend bool operator==(const Later&, const Later&) = default;
    };
    // The ElevenLabs speech-to-text service, language detected automatically.
    struct Scribe {
        friend bool operator==(const Scribe&, const Scribe&) = default;
    };

    std::variant<Device, Later, Scribe> value = Later{};

    // The menu text of the choice.
    QString title() const;

    friend bool operator==(const TranscriptionChoice&, const TranscriptionChoice&) = default;
};

} // namespace kestrava
