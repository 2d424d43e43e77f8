#pragma once

#include <QByteArray>

namespace kestrava {

// Stores the ElevenLabs key read from standard input in the keyring.
struct VoiceKeyCommand {
    static constexpr const char* account = "elevenlabs-api-key";

    VoiceKeyCommand() = delete;

    // Stores the trimmed UTF-8 text of `input` (invalid bytes become U+FFFD) unless it is empty or
    // already stored, and reports in one line: on standard output when it is saved or already there (status
    // 0), on standard error when it is not saved (status 1). Gives the exit status.
    static int store(const QByteArray& input);

    // Reads standard input to its end.
    static QByteArray readStandardInput();
};

} // namespace kestrava
