/*
 * Turns each kind of voice failure into one sentence, composed once during construction and kept
 * as UTF-8 for what().
 */
#include "speech/VoiceError.h"

namespace kestrava {

VoiceError::VoiceError(Kind kind)
    : VoiceError(kind, QString())
{
}

// description() reads kind_ and payload_, so what_ has to stay declared after both. Storing the
// text keeps the pointer from what() valid while the object lives.
VoiceError::VoiceError(Kind kind, QString payload)
    : kind_(kind)
    , payload_(std::move(payload))
    , what_(description().toStdString())
{
}

VoiceError VoiceError::api(const QString& text)
{
    return VoiceError(Kind::api, text);
}

QString VoiceError::description() const
{
    switch (kind_) {
    case Kind::api:
        return QStringLiteral("ElevenLabs request failed: ") + payload_;
    case Kind::missingKey:
        return QStringLiteral("Add an ElevenLabs API key in voice settings.");
    case Kind::noVoices:
        return QStringLiteral("This ElevenLabs account has no voices to speak with.");
    case Kind::unreadableAudio:
        return QStringLiteral("ElevenLabs returned audio that could not be read.");
    case Kind::noOutput:
        return QStringLiteral("the sound output did not start.");
    }
    // Reached only by a value outside the enumeration.
    return {};
}

} // namespace kestrava
