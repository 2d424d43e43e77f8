/*
 * Turns a microphone recording into timed words, on the device or through ElevenLabs, and lists
 * the installed languages to offer. transcribe() chooses the path: onDevice() decodes and
 * recognises on a worker, while scribe() has a worker write the upload body with multipart(),
 * sends it and passes a good answer to decode(). Both give raw words, which transcribe() then
 * filters against the take's length and sorts by start.
 */
#include "speech/SpokenNotes.h"

#include "base/Cancelled.h"
#include "base/Json.h"
#include "base/Text.h"
#include "base/Worker.h"
#include "model/Scratch.h"
#include "model/UserError.h"
#include "model/VudovaHTTP.h"
#include "platform/media/AudioReader.h"
#include "platform/recognizer/SpeechRecognizer.h"
#include "speech/ElevenLabs.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <map>

namespace kestrava {

namespace {

using Issue = MicrophoneTake::Issue;

constexpr qint64 chunkBytes = 1'048'576;

// "en_US" gives "en"; a name without an underscore is its own language.
QString languageOf(const QString& locale)
{
    const qsizetype split = locale.indexOf(QLatin1Char('_'));
    return split > 0 ? locale.left(split) : locale;
}

QString regionOf(const QString& locale)
{
    const qsizetype split = locale.indexOf(QLatin1Char('_'));
    return split > 0 ? locale.mid(split + 1) : QString();
}

// True for an empty string too; onDevice() drops empty text before asking.
bool punctuation(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPunct(); });
}

std::vector<VoiceWord> onDevice(const QString& path, QString locale, const std::stop_token& token)
{
    // Installed names are matched exactly, so "en-US" has to become "en_US" first.
    locale.replace(QLatin1Char('-'), QLatin1Char('_'));
    const std::vector<QString> installed = SpeechRecognizer::installedLocales();
    if (std::find(installed.begin(), installed.end(), locale) == installed.end())
        throw Issue(Issue::Case::noLocalModel);
    const PcmBuffer sound = decodeAudio(path, AudioFormat{SpeechRecognizer::sampleRate, 1}, 0, std::nullopt, token);
    std::vector<RecognizedWord> runs;
    try {
        SpeechRecognizer recognizer(locale);
        runs = recognizer.recognize(sound.samples, token);
    } catch (const RecognizerError& error) {
        throw Issue(
            error.kind() == RecognizerError::Kind::noModel ? Issue::Case::noLocalModel : Issue::Case::unreadable);
    }
    std::vector<VoiceWord> words;
    for (const RecognizedWord& run : runs) {
        const QString text = text::trimmed(run.text);
        if (text.isEmpty())
            continue;
        // Punctuation recognised on its own joins the word before it, whose times stay as they
        // are: "Hello" and "," become "Hello,". At the very start there is no such word, so it
        // stands alone.
        if (punctuation(text) && !words.empty())
            words.back().text += text;
        else
            words.push_back({text, run.start, run.end});
    }
    return words;
}

// A failed write() returns -1 or fewer bytes than asked; both count as an error.
void writeAll(QFile& file, const QByteArray& bytes)
{
    if (file.write(bytes) != bytes.size())
        throw UserError(QStringLiteral("Couldn’t prepare the recording for transcription: ") + file.errorString());
}

QCoro::Task<std::vector<VoiceWord>> scribe(QString takePath, QString key, std::stop_token token)
{
    // Held in the coroutine until the reply is in, because the request uploads from this file.
    const Scratch::Media body(Scratch::file(QStringLiteral("spoken-notes"), QStringLiteral("multipart")));
    // The same string has to separate the parts in the file and appear in the Content-Type header,
    // or the body can't be parsed. A random UUID makes a clash with the audio bytes very unlikely.
    const QByteArray boundary = "Boundary-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toLatin1();
    auto write = [takePath, bodyPath = body.path(), boundary](
                     std::stop_token stop) { SpokenNotes::multipart(takePath, bodyPath, boundary, stop); };
    co_await onWorker(token, std::move(write));

    HttpRequest request;
    request.method = "POST";
    request.url = ElevenLabs::url(QStringLiteral("/v1/speech-to-text"));
    request.timeout = std::chrono::seconds(180);
    request.setHeader("Content-Type", "multipart/form-data; boundary=" + boundary);
    request.setHeader("xi-api-key", key.toUtf8());
    request.bodyFile = body.path();
    const HttpReply reply = co_await VudovaHTTP::perform(std::move(request), token);
    switch (reply.status) {
    case 200:
        co_return SpokenNotes::decode(reply.body);
    case 401:
    case 403:
        throw Issue::provider(
            QStringLiteral("Check your ElevenLabs key, Speech to Text access and available credits."));
    case 429:
        throw Issue::provider(QStringLiteral("ElevenLabs is busy. Wait a moment and retry transcription."));
    default:
        throw Issue(Issue::Case::unreadable);
    }
}

} // namespace

QCoro::Task<std::vector<VoiceWord>> SpokenNotes::transcribe(
    MicrophoneTake take, TranscriptionChoice choice, std::optional<QString> key, std::stop_token token)
{
    const QString path = take.url.toLocalFile();
    std::vector<VoiceWord> words;
    // Putting transcription off is no error: the result is empty, whereas the other choices throw
    // `silent` when no word is left.
    if (std::holds_alternative<TranscriptionChoice::Later>(choice.value)) {
        co_return words;
    } else if (std::holds_alternative<TranscriptionChoice::Scribe>(choice.value)) {
        if (!key || key->isEmpty())
            throw Issue(Issue::Case::needsKey);
        words = co_await scribe(path, *key, token);
    } else {
        auto recognise = [path, locale = std::get<TranscriptionChoice::Device>(choice.value).locale](
                             std::stop_token stop) { return onDevice(path, locale, stop); };
        words = co_await onWorker(token, std::move(recognise));
    }
    throwIfCancelled(token);

    std::vector<VoiceWord> kept;
    // An end may overrun the take by up to 1 s but a start may not: in a 10 s take, a word from
    // 9.8 to 10.6 stays and one starting at 10.0 is dropped.
    for (VoiceWord& word : words)
        if (!word.text.isEmpty() && std::isfinite(word.start) && std::isfinite(word.end) && word.start >= 0
            && word.start < take.duration && word.start <= word.end && word.end <= take.duration + 1)
            kept.push_back(std::move(word));
    // Stable, so words with equal starts keep the order they came in.
    std::stable_sort(
        kept.begin(), kept.end(), [](const VoiceWord& a, const VoiceWord& b) { return a.start < b.start; });
    if (kept.empty())
        throw Issue(Issue::Case::silent);
    co_return kept;
}

QCoro::Task<std::vector<TranscriptionChoice>> SpokenNotes::installed()
{
    auto find
        = [](std::stop_token) { return choices(SpeechRecognizer::installedLocales(), regionOf(QLocale().name())); };
    // A default stop_token has no stop source, so this lookup can't be cancelled.
    co_return co_await onWorker(std::stop_token{}, std::move(find));
}

// Offers one locale per language, in the map's key order: the one for `region`, else en_US, else
// the first listed. From en_GB, en_US and de_DE, region AU gives de_DE and en_US, while region GB
// gives de_DE and en_GB.
std::vector<TranscriptionChoice> SpokenNotes::choices(const std::vector<QString>& locales, const QString& region)
{
    std::map<QString, std::vector<QString>> groups;
    for (const QString& locale : locales)
        groups[languageOf(locale)].push_back(locale);
    std::vector<TranscriptionChoice> result;
    for (const auto& [language, members] : groups) {
        auto chosen = std::find_if(
            members.begin(), members.end(), [&](const QString& locale) { return regionOf(locale) == region; });
        if (chosen == members.end())
            chosen = std::find(members.begin(), members.end(), QStringLiteral("en_US"));
        if (chosen == members.end())
            chosen = members.begin();
        result.push_back({TranscriptionChoice::Device{*chosen}});
    }
    return result;
}

void SpokenNotes::multipart(
    const QString& takePath, const QString& bodyPath, const QByteArray& boundary, const std::stop_token& token)
{
    // A missing, empty or oversized take is refused before the body file is opened or truncated.
    const QFileInfo info(takePath);
    if (!info.exists() || info.size() < 1 || info.size() > maxUploadBytes)
        throw Issue(Issue::Case::invalid);
    QFile take(takePath);
    QFile body(bodyPath);
    if (!take.open(QIODevice::ReadOnly))
        throw UserError(QStringLiteral("Couldn’t read the microphone recording: ") + take.errorString());
    if (!body.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw UserError(QStringLiteral("Couldn’t prepare the recording for transcription: ") + body.errorString());

    const std::pair<const char*, const char*> fields[] = {{"model_id", "scribe_v2"}, {"timestamps_granularity", "word"},
        {"tag_audio_events", "false"}, {"diarize", "false"}};
    for (const auto& [name, value] : fields)
        writeAll(body,
            "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n");
    writeAll(body,
        "--" + boundary
            + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"recording.m4a\"\r\n"
              "Content-Type: audio/mp4\r\n\r\n");
    // Copying in 1 MiB chunks keeps memory use small whatever the take's size and lets a cancel
    // take effect between chunks. An empty read means either the end or a failure, so the file's
    // error tells them apart.
    while (true) {
        const QByteArray chunk = take.read(chunkBytes);
        if (chunk.isEmpty()) {
            if (take.error() != QFileDevice::NoError)
                throw UserError(QStringLiteral("Couldn’t read the microphone recording: ") + take.errorString());
            break;
        }
        throwIfCancelled(token);
        writeAll(body, chunk);
    }
    // The leading line break belongs to the delimiter, not to the audio, and the trailing dashes
    // mark the end of the last part.
    writeAll(body, "\r\n--" + boundary + "--\r\n");
    // QFile buffers writes, so a full disk may show up only here.
    if (!body.flush())
        throw UserError(QStringLiteral("Couldn’t prepare the recording for transcription: ") + body.errorString());
}

std::vector<VoiceWord> SpokenNotes::decode(const QByteArray& body)
{
    std::vector<VoiceWord> words;
    try {
        const Json json = parseJson(std::string_view(body.constData(), static_cast<std::size_t>(body.size())));
        const JsonReader reply(json);
        const auto entries = reply.get<std::vector<Json>>("words");
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const JsonReader entry(entries[i], {}, json_detail::indexPath("words", i));
            const auto type = entry.get<QString>("type");
            const auto text = entry.get<QString>("text");
            const auto start = entry.optional<double>("start");
            const auto end = entry.optional<double>("end");
            const QString trimmed = text::trimmed(text);
            // Entries of another type, without times or with blank text are skipped rather than
            // treated as errors. The list may end up empty, which transcribe() reports as
            // `silent`.
            if (type == QLatin1String("word") && start && end && *start >= 0 && *start <= *end && !trimmed.isEmpty())
                words.push_back({trimmed, *start, *end});
        }
    } catch (const JsonError&) {
        throw Issue(Issue::Case::unreadable);
    }
    return words;
}

} // namespace kestrava
