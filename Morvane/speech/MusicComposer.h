#pragma once

#include "model/MusicBrief.h"
#include "model/MusicTrack.h"
#include "model/VudovaHTTP.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <stop_token>

namespace kestrava {

// Instrumental background music from the ElevenLabs music service. Stateless.
struct MusicComposer {
    static constexpr qint64 maxReplyBytes = 12'000'000;

    // The music request. Throws MusicIssue::missingKey() for an empty key, then
    // MusicIssue::empty() for a brief without a prompt.
    static HttpRequest request(const MusicBrief& brief, double duration, const QString& key);

    // The sentence for a refused request.
    static QString failure(int status, const QByteArray& body);

    // A checked track of about the video's length (3 to 60 s) that owns its scratch file.
    // Throws MusicIssue, TransportError, a file error or Cancelled; a failure leaves no file.
    static QCoro::Task<MusicTrack> compose(MusicBrief brief, double duration, QString key, std::stop_token token);
};

// The music seam of the editor model; `compose` may be called from any thread.
struct MusicClient {
    std::function<QCoro::Task<MusicTrack>(MusicBrief brief, double duration, QString key, std::stop_token token)>
        compose;

    static MusicClient elevenLabs();
};

} // namespace kestrava
