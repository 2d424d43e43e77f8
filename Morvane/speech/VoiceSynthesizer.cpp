/*
 * Speaks text and lists voices and models through HTTP requests that go out by send(), which adds
 * the key and turns a bad status or a transport failure into a VoiceError. For speech,
 * speechRequest() builds the call, Speech reads the reply, and SpeechFile writes and measures the
 * MP3 before the clip takes it over. The voice list is gathered page by page through a PageLoader,
 * so the paging loop itself knows nothing of keys or requests, and is sorted once complete. The
 * key is looked up separately and passed in by the caller.
 */
#include "speech/VoiceSynthesizer.h"

#include "base/Json.h"
#include "base/Worker.h"
#include "model/StoredKeys.h"
#include "model/Scratch.h"
#include "model/UserError.h"
#include "platform/media/AudioReader.h"
#include "platform/media/MediaError.h"
#include "speech/ElevenLabs.h"

#include <QCollator>
#include <QFile>

#include <algorithm>
#include <set>

namespace kestrava {

namespace {

constexpr std::chrono::seconds voiceTimeout{60};

const QString firstVoicePage = QStringLiteral("/v2/voices?page_size=100");

QString restOfListMissing()
{
    return QStringLiteral("Couldn’t load the rest of the voice list. Reload voices.");
}

// A body that is not JSON, or is JSON but not an object, gives none, so message() can look for an
// error text in whatever came back without throwing.
std::optional<Json> parsedObject(const QByteArray& body)
{
    try {
        Json json = parseJson(std::string_view(body.constData(), static_cast<std::size_t>(body.size())));
        if (json.is_object())
            return json;
    } catch (const JsonError&) {
    }
    return std::nullopt;
}

// Case-insensitive order with runs of digits compared by their value ("voice 9" before "Voice 10").
int naturalCompare(const QCollator& collator, const QString& a, const QString& b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    // Moves `at` past the longest stretch that is all digits or all non-digits and returns that
    // stretch. The view points into `text` and copies nothing.
    const auto run = [](const QString& text, qsizetype& at, bool digits) {
        const qsizetype start = at;
        while (at < text.size() && text[at].isDigit() == digits)
            ++at;
        return QStringView(text).mid(start, at - start);
    };
    while (i < a.size() && j < b.size()) {
        const bool digits = a[i].isDigit();
        // One name has a number where the other has text, so there are no like runs to pair and
        // the collator settles the remainders.
        if (digits != b[j].isDigit())
            return collator.compare(QStringView(a).mid(i), QStringView(b).mid(j));
        QStringView left = run(a, i, digits);
        QStringView right = run(b, j, digits);
        if (digits) {
            // Without leading zeros the longer number is the larger, and numbers of equal length
            // order as text: "9" comes before "10" by length, "12" before "15" by characters.
            // Nothing is converted, so a long number cannot overflow. One digit is kept, so "000"
            // becomes "0".
            while (left.size() > 1 && left.front() == QLatin1Char('0'))
                left = left.mid(1);
            while (right.size() > 1 && right.front() == QLatin1Char('0'))
                right = right.mid(1);
            if (left.size() != right.size())
                return left.size() < right.size() ? -1 : 1;
            if (const int order = left.compare(right); order != 0)
                return order;
        } else if (const int order = collator.compare(left, right); order != 0) {
            return order;
        }
    }
    // All paired runs were equal, so the name with something left comes later: 1 when that is `a`,
    // -1 when it is `b`, 0 when both have ended.
    return (i < a.size()) - (j < b.size());
}

// `characters` stays none when the reply has no alignment, which differs from an alignment with
// empty lists: synthesize() makes words only when it is set.
struct Speech {
    QByteArray audioBase64;
    std::optional<std::vector<QString>> characters;
    std::vector<double> starts;
    std::vector<double> ends;

    static Speech decode(const QByteArray& body)
    {
        const Json json = parseJson(std::string_view(body.constData(), static_cast<std::size_t>(body.size())));
        const JsonReader reply(json);
        Speech speech{reply.get<QString>("audio_base64").toLatin1(), std::nullopt, {}, {}};
        // The audio is required but the timing is not. Once an alignment is there, all three of
        // its lists are required too.
        if (const auto alignment = reply.optional<Json>("alignment")) {
            const JsonReader timing(*alignment, {}, "alignment");
            speech.characters = timing.get<std::vector<QString>>("characters");
            speech.starts = timing.get<std::vector<double>>("character_start_times_seconds");
            speech.ends = timing.get<std::vector<double>>("character_end_times_seconds");
        }
        return speech;
    }
};

// The audio of a line written to a scratch MP3 and measured; the file is gone when unreadable.
struct SpeechFile {
    QString path;
    double duration = 0;

    static SpeechFile write(const QByteArray& audio)
    {
        const QString path = Scratch::file(QStringLiteral("voice"), QStringLiteral("mp3"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(audio) != audio.size() || !file.flush()) {
            // The reason is taken before close(), which resets the error string.
            const QString reason = file.errorString();
            file.close();
            QFile::remove(path);
            throw UserError(QStringLiteral("Couldn’t save the voice audio: ") + reason);
        }
        file.close();
        try {
            const AudioReader reader(path);
            const std::int64_t frames = reader.fileFrames();
            // Frames over rate is the length in seconds: 88200 frames at 44100 Hz give 2. A file
            // that opens but holds no frames, or has no rate to divide by, falls through to the
            // same removal and error as one that cannot be opened.
            if (frames > 0 && reader.fileFormat().sampleRate > 0)
                return {path, static_cast<double>(frames) / reader.fileFormat().sampleRate};
        } catch (const MediaError&) {
        }
        QFile::remove(path);
        throw VoiceError(VoiceError::Kind::unreadableAudio);
    }
};

struct VoicePage {
    struct Item {
        QString voiceID;
        std::optional<QString> name;
        std::optional<QString> category;
        std::optional<QString> accent;
        std::optional<QString> previewURL;
    };
    std::vector<Item> voices;
    bool hasMore = false;
    std::optional<QString> nextPageToken;

    static VoicePage decode(const QByteArray& body)
    {
        const Json json = parseJson(std::string_view(body.constData(), static_cast<std::size_t>(body.size())));
        const JsonReader page(json);
        VoicePage result;
        // A reply without "has_more" counts as the last page, so voices() stops there.
        result.hasMore = page.value<bool>("has_more", false);
        result.nextPageToken = page.optional<QString>("next_page_token");
        const Json& items = page.get<Json>("voices");
        if (!items.is_array())
            json_detail::mismatch(page.pathTo("voices"), "Array", items);
        for (std::size_t i = 0; i < items.size(); ++i) {
            const JsonReader item(items[i], {}, json_detail::indexPath("voices", i));
            Item voice{item.get<QString>("voice_id"), item.optional<QString>("name"),
                item.optional<QString>("category"), std::nullopt, item.optional<QString>("preview_url")};
            if (const auto labels = item.optional<Json>("labels")) {
                const JsonReader labelReader(*labels, {}, item.pathTo("labels"));
                // Each label that is not null is decoded as text and the result dropped, so a
                // label of another type fails the whole page even though only "accent" is kept.
                for (const auto& [label, value] : labels->items())
                    if (!value.is_null())
                        decodeJson<QString>(value, {}, labelReader.pathTo(label));
                voice.accent = labelReader.optional<QString>("accent");
            }
            result.voices.push_back(std::move(voice));
        }
        return result;
    }
};

} // namespace

HttpRequest VoiceSynthesizer::speechRequest(
    const QString& text, const QString& voiceID, const QString& modelID, const QString& before, const QString& after)
{
    // The ID becomes part of the path. One that pathSegment() cannot turn into a segment leaves an
    // empty QUrl, which is invalid and so ends in the error below.
    const auto segment = ElevenLabs::pathSegment(voiceID);
    const QUrl url = segment ? ElevenLabs::url(QStringLiteral("/v1/text-to-speech/") + *segment
                         + QStringLiteral("/with-timestamps?output_format=mp3_44100_128"))
                             : QUrl();
    if (!url.isValid())
        throw VoiceError::api(QStringLiteral("the voice ID is not valid"));

    Json body = Json::object();
    body["text"] = text.toStdString();
    body["model_id"] = modelID.toStdString();
    // The neighbouring lines are left out for this model whatever the caller passes. For other
    // models an empty string leaves out its field, so the first and last lines can simply pass
    // empty text.
    if (modelID != QLatin1String("eleven_v3")) {
        if (!before.isEmpty())
            body["previous_text"] = before.toStdString();
        if (!after.isEmpty())
            body["next_text"] = after.toStdString();
    }
    HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.setHeader("Content-Type", "application/json");
    request.body = QByteArray::fromStdString(body.dump());
    request.timeout = voiceTimeout;
    return request;
}

const QString VoiceSynthesizer::keyAccount = QStringLiteral("elevenlabs-api-key");

namespace {

// `keychain` is called only when the variable is not set. A variable set to nothing therefore
// hides a stored key and gives none.
std::optional<QString> keyFrom(const std::function<std::optional<QString>(const QString&)>& keychain)
{
    const std::optional<QString> candidate = qEnvironmentVariableIsSet("ELEVENLABS_API_KEY")
        ? std::optional(qEnvironmentVariable("ELEVENLABS_API_KEY"))
        : keychain(VoiceSynthesizer::keyAccount);
    if (!candidate || candidate->isEmpty())
        return std::nullopt;
    return candidate;
}

} // namespace

std::optional<QString> VoiceSynthesizer::apiKey()
{
    return keyFrom(&StoredKeys::get);
}

std::optional<QString> VoiceSynthesizer::knownKey()
{
    return keyFrom(&StoredKeys::known);
}

// The parameters are taken by value because a coroutine keeps its own copies across suspensions,
// where a reference could outlive the caller's object.
QCoro::Task<VoiceClip> VoiceSynthesizer::synthesize(QString text, QString voiceID, QString modelID, QString key,
    QUuid stepID, QString before, QString after, std::stop_token token)
{
    HttpRequest request = speechRequest(text, voiceID, modelID, before, after);
    const QByteArray body = co_await send(std::move(request), key, token);
    Speech speech;
    try {
        speech = Speech::decode(body);
    } catch (const JsonError&) {
        throw VoiceError(VoiceError::Kind::unreadableAudio);
    }
    // Aborting makes a stray character an error; the default mode would skip it and pass damaged
    // audio on.
    const auto decoded = QByteArray::fromBase64Encoding(speech.audioBase64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw VoiceError(VoiceError::Kind::unreadableAudio);
    // The closure carries the audio itself, so it depends on nothing in this frame while
    // onWorker() runs it.
    auto store = [audio = *decoded](std::stop_token) { return SpeechFile::write(audio); };
    const SpeechFile file = co_await onWorker(token, std::move(store));

    VoiceClip clip;
    clip.stepID = stepID;
    clip.text = text;
    clip.voiceID = voiceID;
    clip.modelID = modelID;
    clip.duration = file.duration;
    clip.url = QUrl::fromLocalFile(file.path);
    clip.media = Scratch::Media(file.path);
    // Without character timings the clip is still returned with its audio and duration; only the
    // words are not filled in.
    if (speech.characters)
        clip.words = VoiceWord::words(*speech.characters, speech.starts, speech.ends);
    co_return clip;
}

QCoro::Task<std::vector<AIModel>> VoiceSynthesizer::models(QString key, std::stop_token token)
{
    HttpRequest request;
    request.url = ElevenLabs::url(QStringLiteral("/v1/models"));
    const QByteArray body = co_await send(std::move(request), key, token);
    // A reply that cannot be decoded leaves here as JsonError, whereas voices() turns the same
    // failure into a VoiceError.
    co_return decodeModels(body);
}

std::vector<AIModel> VoiceSynthesizer::decodeModels(const QByteArray& body)
{
    const Json json = parseJson(std::string_view(body.constData(), static_cast<std::size_t>(body.size())));
    if (!json.is_array())
        json_detail::mismatch({}, "Array", json);
    std::vector<AIModel> models;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const JsonReader item(json[i], {}, json_detail::indexPath({}, i));
        // ID and name are read before the filter, so an entry lacking either fails the whole list
        // even if it could not speak. A missing flag counts as no.
        AIModel model{item.get<QString>("model_id"), item.get<QString>("name")};
        if (item.value<bool>("can_do_text_to_speech", false))
            models.push_back(std::move(model));
    }
    return models;
}

QCoro::Task<std::vector<Voice>> VoiceSynthesizer::voices(QString key, std::stop_token token)
{
    // The lambda is a coroutine, and its captures live in the closure, not in the coroutine's own
    // frame. Moving the loader into the other overload stores the closure in that overload's
    // frame, where it outlives each awaited page.
    PageLoader loader = [key, token](QUrl url) -> QCoro::Task<QByteArray> {
        HttpRequest request;
        request.url = std::move(url);
        request.timeout = voiceTimeout;
        co_return co_await send(std::move(request), key, token);
    };
    co_return co_await voices(std::move(loader));
}

QCoro::Task<std::vector<Voice>> VoiceSynthesizer::voices(PageLoader page)
{
    // The list is returned only when complete: a failure on a later page throws and drops the
    // voices gathered so far.
    std::vector<Voice> list;
    std::set<QString> seenVoices;
    std::set<QString> seenTokens;
    QUrl next = ElevenLabs::url(firstVoicePage);
    for (int loaded = 0;; ++loaded) {
        const QByteArray body = co_await page(next);
        VoicePage decoded;
        try {
            decoded = VoicePage::decode(body);
        } catch (const JsonError&) {
            throw VoiceError::api(QStringLiteral("The voice list could not be read."));
        }
        for (auto& item : decoded.voices) {
            // A voice that turns up again on a later page is kept once, as first seen.
            if (!seenVoices.insert(item.voiceID).second)
                continue;
            list.push_back(Voice{item.voiceID, item.name.value_or(item.voiceID),
                item.category.value_or(QStringLiteral("custom")), item.accent, Voice::sampleURL(item.previewURL)});
        }
        if (!decoded.hasMore)
            break;
        const QString token = decoded.nextPageToken.value_or(QString());
        // More voices are announced but cannot be fetched: there is no token, the token was used
        // before and would loop, or the limit is reached. With a pageLimit of 50, the fiftieth
        // page has `loaded` at 49 and is accepted only if it is the last.
        if (token.isEmpty() || !seenTokens.insert(token).second || loaded + 1 >= pageLimit)
            throw VoiceError::api(restOfListMissing());
        next = ElevenLabs::url(firstVoicePage + QStringLiteral("&next_page_token=") + ElevenLabs::queryValue(token));
    }
    sort(list);
    co_return list;
}

QCoro::Task<QByteArray> VoiceSynthesizer::send(HttpRequest request, QString key, std::stop_token token)
{
    // Replaces whatever time-out the request came with, so models(), which sets none, gets the
    // same limit as the rest.
    request.timeout = voiceTimeout;
    request.setHeader("xi-api-key", key.toUtf8());
    HttpReply reply;
    // Only TransportError is translated; anything else thrown here, such as Cancelled, reaches the
    // caller unchanged.
    try {
        reply = co_await VudovaHTTP::perform(std::move(request), token);
    } catch (const TransportError& error) {
        throw VoiceError::api(error.sentence());
    }
    if (reply.status != 200)
        throw refusal(reply.status, reply.body);
    co_return reply.body;
}

VoiceError VoiceSynthesizer::refusal(int status, const QByteArray& body)
{
    // A body with no usable error text falls back to the status, for example "HTTP 500".
    const QString text = message(body).value_or(QStringLiteral("HTTP ") + QString::number(status));
    // Either word, in any case and anywhere in the text, replaces the service's sentence with
    // advice about billing.
    if (text.contains(QLatin1String("payment"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("invoice"), Qt::CaseInsensitive))
        return VoiceError::api(QStringLiteral("Check billing in ElevenLabs, then retry voiceover."));
    return VoiceError::api(text);
}

std::optional<QString> VoiceSynthesizer::message(const QByteArray& body)
{
    const auto json = parsedObject(body);
    if (!json)
        return std::nullopt;
    const auto detail = json->find("detail");
    if (detail == json->end())
        return std::nullopt;
    // An object whose "message" is absent or not text is no string either, so it falls through to
    // none.
    if (detail->is_object()) {
        const auto text = detail->find("message");
        if (text != detail->end() && text->is_string())
            return QString::fromStdString(text->get<std::string>());
    }
    if (detail->is_string())
        return QString::fromStdString(detail->get<std::string>());
    return std::nullopt;
}

std::vector<AIModel> VoiceSynthesizer::presets()
{
    return {{QStringLiteral("eleven_multilingual_v2"), QStringLiteral("Eleven Multilingual v2")},
        {QStringLiteral("eleven_v3"), QStringLiteral("Eleven v3")},
        {QStringLiteral("eleven_flash_v2_5"), QStringLiteral("Eleven Flash v2.5")},
        {QStringLiteral("eleven_turbo_v2_5"), QStringLiteral("Eleven Turbo v2.5")}};
}

std::optional<Voice> VoiceSynthesizer::suggestedVoice(const std::vector<Voice>& voices)
{
    const auto premade = [](const Voice& voice) { return voice.category == QLatin1String("premade"); };
    // The first pass wants one particular voice, and only while it is still premade. The second
    // takes the first premade voice in the order given, so the result depends on how the list is
    // sorted. With no premade voice there is no suggestion.
    for (const Voice& voice : voices)
        if (premade(voice) && voice.id == QLatin1String("sxx2Y0PsCvTSFNV4c0Dj"))
            return voice;
    for (const Voice& voice : voices)
        if (premade(voice))
            return voice;
    return std::nullopt;
}

void VoiceSynthesizer::sort(std::vector<Voice>& voices)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const auto rank = [](const Voice& voice) { return voice.category == QLatin1String("premade") ? 1 : 0; };
    // Being stable, the sort leaves names that compare equal, such as "Anna" and "anna", in the
    // order they had.
    std::stable_sort(voices.begin(), voices.end(), [&](const Voice& a, const Voice& b) {
        if (rank(a) != rank(b))
            return rank(a) < rank(b);
        return naturalCompare(collator, a.name, b.name) < 0;
    });
}

} // namespace kestrava
