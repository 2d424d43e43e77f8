#include "speech/MusicComposer.h"

#include "base/Json.h"
#include "base/Text.h"
#include "base/Worker.h"
#include "model/MusicIssue.h"
#include "model/Scratch.h"
#include "model/UserError.h"
#include "platform/media/AudioReader.h"
#include "platform/media/MediaError.h"
#include "speech/ElevenLabs.h"

#include <QFile>
#include <QFileInfo>

namespace kestrava {

namespace {

QString unopenable()
{
    return QStringLiteral("Couldn’t open the music from ElevenLabs. Try another style.");
}

QString titleOf(const MusicBrief& brief)
{
    if (brief.mood == MusicMood::custom)
        return text::truncatedToGraphemes(text::trimmed(brief.description), 52);
    return QString::fromUtf8(jsonName(brief.mood).data(), static_cast<qsizetype>(jsonName(brief.mood).size()));
}

// Writes the reply to a scratch file and checks that it is usable music; throws MusicIssue.
MusicTrack checkedTrack(const QByteArray& audio, const MusicBrief& brief, const std::stop_token& token)
{
    const QString path = Scratch::file(QStringLiteral("music"), QStringLiteral("mp3"));
    Scratch::Media media(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(audio) != audio.size() || !file.flush())
        throw UserError(QStringLiteral("Couldn’t save the music: ") + file.errorString());
    file.close();
    try {
        AudioReader reader(path);
        const AudioFormat format = reader.fileFormat();
        const qint64 size = QFileInfo(path).size();
        if (format.channels < 1 || format.channels > 2 || format.sampleRate < 8000 || format.sampleRate > 96000
            || size <= 0 || size > MusicTrack::maxBytes)
            throw MusicIssue::rejected(unopenable());
        MusicTrack::Info info;
        info.title = text::truncatedToGraphemes(titleOf(brief), MusicTrack::Info::titleLimit);
        info.brief = brief;
        info.fileExtension = QFileInfo(path).suffix().toLower();
        info.duration = static_cast<double>(reader.fileFrames()) / format.sampleRate;
        info.volume = 0.26;
        info.duck = true;
        info.enabled = true;
        if (!info.valid())
            throw MusicIssue::rejected(unopenable());
        std::vector<double> transients = MusicTrack::onsets(reader, token);
        return MusicTrack{std::move(info), QUrl::fromLocalFile(path), std::move(media), std::move(transients)};
    } catch (const MediaError&) {
        throw MusicIssue::rejected(unopenable());
    }
}

} // namespace

HttpRequest MusicComposer::request(const MusicBrief& brief, double duration, const QString& key)
{
    if (key.isEmpty())
        throw MusicIssue::missingKey();
    const std::optional<QString> prompt = brief.prompt();
    if (!prompt)
        throw MusicIssue::empty();
    Json body = Json::object();
    body["model_id"] = "music_v2";
    body["force_instrumental"] = true;
    body["music_length_ms"] = MusicBrief::length(duration);
    body["prompt"] = prompt->toStdString();

    HttpRequest request;
    request.method = "POST";
    request.url = ElevenLabs::url(QStringLiteral("/v1/music?output_format=auto"));
    request.timeout = std::chrono::seconds(180);
    request.setHeader("Content-Type", "application/json");
    request.setHeader("Accept", "audio/mpeg");
    request.setHeader("xi-api-key", key.toUtf8());
    request.body = QByteArray::fromStdString(body.dump());
    return request;
}

QString MusicComposer::failure(int status, const QByteArray& body)
{
    QString text;
    try {
        const Json json = parseJson(std::string_view(body.constData(), static_cast<std::size_t>(body.size())));
        if (json.is_object()) {
            const auto detail = json.find("detail");
            if (detail != json.end() && detail->is_object()) {
                const auto code = detail->find("status");
                if (code != detail->end() && code->is_string())
                    text = QString::fromStdString(code->get<std::string>()).toLower();
            }
        }
    } catch (const JsonError&) {
    }
    const auto has = [&](const char* word) { return text.contains(QLatin1String(word)); };
    if (has("quota") || has("credit") || status == 402)
        return QStringLiteral("Check your ElevenLabs credit balance or import an audio file.");
    if (has("permission") || status == 403)
        return QStringLiteral("This key needs Music access in ElevenLabs. Update its permissions or import audio.");
    if (has("bad_prompt"))
        return QStringLiteral("Describe a sound without artist names, lyrics or song titles.");
    if (status == 429)
        return QStringLiteral("ElevenLabs is busy. Wait a moment and retry.");
    if (status == 422)
        return QStringLiteral("Describe a sound without artist names, lyrics or song titles.");
    if (status == 401)
        return QStringLiteral("Check your ElevenLabs key in Voice settings.");
    return QStringLiteral("ElevenLabs couldn’t generate music. Try again later.");
}

QCoro::Task<MusicTrack> MusicComposer::compose(MusicBrief brief, double duration, QString key, std::stop_token token)
{
    HttpRequest built = request(brief, duration, key);
    const HttpReply reply = co_await VudovaHTTP::perform(std::move(built), token);
    throwIfCancelled(token);
    if (reply.status != 200)
        throw MusicIssue::rejected(failure(reply.status, reply.body));
    if (reply.body.isEmpty() || reply.body.size() > maxReplyBytes)
        throw MusicIssue::rejected(QStringLiteral("ElevenLabs didn’t return a playable track."));
    auto check = [audio = reply.body, brief = std::move(brief)](
                     std::stop_token stop) { return checkedTrack(audio, brief, stop); };
    co_return co_await onWorker(token, std::move(check));
}

MusicClient MusicClient::elevenLabs()
{
    return MusicClient{&MusicComposer::compose};
}

} // namespace kestrava
