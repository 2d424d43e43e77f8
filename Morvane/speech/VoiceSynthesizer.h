#pragma once

#include "model/AIModel.h"
#include "model/VoiceClip.h"
#include "model/VudovaHTTP.h"
#include "speech/Voice.h"
#include "speech/VoiceError.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

namespace kestrava {

// Text to speech with word timings, and the account's voices and speech models, from
// ElevenLabs. Stateless: every call is given the key it needs.
struct VoiceSynthesizer {
    // Loads one page of the voice list: page address to reply body.
    using PageLoader = std::function<QCoro::Task<QByteArray>(QUrl)>;

    static constexpr int pageLimit = 50;

    // The keyring account of the stored key.
    static const QString keyAccount;

    // The key to use now: ELEVENLABS_API_KEY when it is set at all (even empty), else the
    // stored "elevenlabs-api-key"; empty counts as none.
    static std::optional<QString> apiKey();
    // The same without asking the keyring: the stored key as last read or written (StoredKeys::known).
    static std::optional<QString> knownKey();

    // Speaks `text` with character timings and returns the line as a clip that owns its
    // scratch MP3. Throws VoiceError (api, unreadableAudio), Cancelled or a file error.
    static QCoro::Task<VoiceClip> synthesize(QString text, QString voiceID, QString modelID, QString key, QUuid stepID,
        QString before, QString after, std::stop_token token);

    // The speech models of the account: those that can do text to speech, in reply order.
    static QCoro::Task<std::vector<AIModel>> models(QString key, std::stop_token token);
    // Throws JsonError for a reply that is not a list of models.
    static std::vector<AIModel> decodeModels(const QByteArray& body);

    // The text-to-speech request; throws VoiceError::api when the voice id cannot be sent.
    static HttpRequest speechRequest(const QString& text, const QString& voiceID, const QString& modelID,
        const QString& before, const QString& after);

    // Every voice of the account, sorted.
    static QCoro::Task<std::vector<Voice>> voices(QString key, std::stop_token token);
    static QCoro::Task<std::vector<Voice>> voices(PageLoader page);

    // Sends with the key and a 60 s time-out; only status 200 succeeds. Failures are
    // VoiceError::api; a stopped token is Cancelled.
    static QCoro::Task<QByteArray> send(HttpRequest request, QString key, std::stop_token token);

    // The VoiceError for a refused request.
    static VoiceError refusal(int status, const QByteArray& body);

    // The service's own error text: "detail.message", or "detail" when it is text.
    static std::optional<QString> message(const QByteArray& body);

    static std::optional<Voice> suggestedVoice(const std::vector<Voice>& voices);

    // The common speech models, offered when the account's catalogue cannot be read.
    static std::vector<AIModel> presets();

    // Premade voices last; by name within each group, in the order the file manager uses.
    static void sort(std::vector<Voice>& voices);
};

} // namespace kestrava
