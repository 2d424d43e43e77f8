#pragma once

#include "capture/TranscriptionChoice.h"
#include "model/MicrophoneTake.h"
#include "model/VoiceWord.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <stop_token>
#include <vector>

namespace kestrava {

// The timed words of a microphone take, recognised on this computer or by the ElevenLabs
// speech-to-text service. Stateless.
struct SpokenNotes {
    static constexpr qint64 maxUploadBytes = 100'000'000;

    // The words of the take, sorted by start. Throws MicrophoneTake::Issue (silent when no
    // word is left), MediaError, TransportError, a file error or Cancelled.
    static QCoro::Task<std::vector<VoiceWord>> transcribe(
        MicrophoneTake take, TranscriptionChoice choice, std::optional<QString> key, std::stop_token token);

    // One on-device choice per installed language, sorted. Never throws.
    static QCoro::Task<std::vector<TranscriptionChoice>> installed();

    // The choice per language among `locales`: the one in `region`, else "en_US", else the
    // first; ordered by language code.
    static std::vector<TranscriptionChoice> choices(const std::vector<QString>& locales, const QString& region);

    // Writes the service's form with the take's audio to `bodyPath`. Throws
    // MicrophoneTake::Issue(invalid) for a take that is empty or over 100 MB, a file error
    // or Cancelled.
    static void multipart(const QString& takePath, const QString& bodyPath, const QByteArray& boundary,
        const std::stop_token& token = {});

    // The words of the service's reply. Throws MicrophoneTake::Issue(unreadable).
    static std::vector<VoiceWord> decode(const QByteArray& body);
};

} // namespace kestrava
