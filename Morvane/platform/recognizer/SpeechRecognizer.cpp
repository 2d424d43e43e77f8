#include "platform/recognizer/SpeechRecognizer.h"

#include "base/Cancelled.h"

#include <QDir>
#include <QFileInfo>
#include <QtGlobal>

#include <pocketsphinx.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace kestrava {

namespace recognizer {

struct ConfigFree {
    void operator()(cmd_ln_t* config) const { cmd_ln_free_r(config); }
};
struct DecoderFree {
    void operator()(ps_decoder_t* decoder) const { ps_free(decoder); }
};
using ConfigPtr = std::unique_ptr<cmd_ln_t, ConfigFree>;
using DecoderPtr = std::unique_ptr<ps_decoder_t, DecoderFree>;

struct Decoder {
    DecoderPtr handle;
};

} // namespace recognizer

namespace {

constexpr int framesPerSecond = 100;
// Pieces are cut at the quietest 10 ms between 10 and 15 s into the rest of the sound.
constexpr std::size_t shortestPiece = 10 * SpeechRecognizer::sampleRate;
constexpr std::size_t longestPiece = 15 * SpeechRecognizer::sampleRate;
constexpr std::size_t window = SpeechRecognizer::sampleRate / framesPerSecond;

struct Model {
    QString locale;
    QString acoustic;
    QString language;
    QString dictionary;
};

QString localeOf(const QString& folderName)
{
    const QStringList parts = folderName.split(QLatin1Char('-'));
    QString locale = parts[0].toLower();
    if (parts.size() > 1)
        locale += QLatin1Char('_') + parts[1].toUpper();
    return locale;
}

QString normalised(const QString& locale)
{
    return localeOf(QString(locale).replace(QLatin1Char('_'), QLatin1Char('-')));
}

std::vector<Model> models()
{
    std::vector<Model> found;
    const QDir root(SpeechRecognizer::modelFolder());
    for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir folder(root.filePath(name));
        const QString acoustic = folder.filePath(name);
        const QString language = folder.filePath(name + QStringLiteral(".lm.bin"));
        const QStringList dictionaries = folder.entryList({QStringLiteral("*.dict")}, QDir::Files, QDir::Name);
        if (!QFileInfo::exists(acoustic + QStringLiteral("/mdef")) || !QFileInfo::exists(language)
            || dictionaries.isEmpty())
            continue;
        found.push_back({localeOf(name), acoustic, language, folder.filePath(dictionaries.first())});
    }
    return found;
}

// The word without its pronunciation variant ("read(2)"); empty for silences and fillers.
QString spokenWord(const char* raw)
{
    QString word = QString::fromUtf8(raw);
    if (word.isEmpty() || word.startsWith(QLatin1Char('<')) || word.startsWith(QLatin1Char('['))
        || word.startsWith(QLatin1Char('+')))
        return {};
    if (word.endsWith(QLatin1Char(')'))) {
        const qsizetype open = word.lastIndexOf(QLatin1Char('('));
        if (open > 0)
            word.truncate(open);
    }
    return word;
}

std::size_t pieceEnd(std::span<const float> samples, std::size_t start)
{
    if (samples.size() - start <= longestPiece)
        return samples.size();
    std::size_t best = start + longestPiece;
    double quietest = std::numeric_limits<double>::max();
    for (std::size_t at = start + shortestPiece; at + window <= start + longestPiece; at += window) {
        double energy = 0;
        for (std::size_t i = at; i < at + window; ++i)
            energy += static_cast<double>(samples[i]) * samples[i];
        if (energy < quietest) {
            quietest = energy;
            best = at + window / 2;
        }
    }
    return best;
}

} // namespace

RecognizerError::RecognizerError(Kind kind, const std::string& detail)
    : std::runtime_error(detail)
    , kind_(kind)
{
}

QString SpeechRecognizer::modelFolder()
{
    const QString override = qEnvironmentVariable("KESTRAVA_SPEECH_MODELS");
    return override.isEmpty() ? QStringLiteral(KESTRAVA_POCKETSPHINX_MODELS) : override;
}

std::vector<QString> SpeechRecognizer::installedLocales()
{
    std::vector<QString> locales;
    for (const Model& model : models())
        locales.push_back(model.locale);
    std::sort(locales.begin(), locales.end());
    locales.erase(std::unique(locales.begin(), locales.end()), locales.end());
    return locales;
}

SpeechRecognizer::SpeechRecognizer(const QString& locale)
    : decoder_(std::make_unique<recognizer::Decoder>())
{
    const QString wanted = normalised(locale);
    const std::vector<Model> installed = models();
    const auto model = std::find_if(
        installed.begin(), installed.end(), [&](const Model& candidate) { return candidate.locale == wanted; });
    if (model == installed.end())
        throw RecognizerError(RecognizerError::Kind::noModel, "no speech model for " + wanted.toStdString());
    const QByteArray acoustic = QFile::encodeName(model->acoustic);
    const QByteArray language = QFile::encodeName(model->language);
    const QByteArray dictionary = QFile::encodeName(model->dictionary);
    recognizer::ConfigPtr config(cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", acoustic.constData(), "-lm",
        language.constData(), "-dict", dictionary.constData(), "-samprate", "16000", "-remove_silence", "no", "-dither",
        "yes", "-seed", "1", "-logfn", "/dev/null", nullptr));
    if (!config)
        throw RecognizerError(RecognizerError::Kind::failed, "the speech model settings were refused");
    decoder_->handle.reset(ps_init(config.get()));
    if (!decoder_->handle)
        throw RecognizerError(RecognizerError::Kind::failed, "the speech model could not be loaded");
}

SpeechRecognizer::~SpeechRecognizer() = default;

std::vector<RecognizedWord> SpeechRecognizer::recognize(std::span<const float> samples, const std::stop_token& token)
{
    ps_decoder_t* decoder = decoder_->handle.get();
    std::vector<RecognizedWord> words;
    std::vector<std::int16_t> piece;
    for (std::size_t start = 0; start < samples.size();) {
        throwIfCancelled(token);
        const std::size_t end = pieceEnd(samples, start);
        piece.resize(end - start);
        for (std::size_t i = start; i < end; ++i)
            piece[i - start] = static_cast<std::int16_t>(std::lround(std::clamp(samples[i], -1.0F, 1.0F) * 32767));
        if (ps_start_utt(decoder) < 0 || ps_process_raw(decoder, piece.data(), piece.size(), FALSE, TRUE) < 0
            || ps_end_utt(decoder) < 0)
            throw RecognizerError(RecognizerError::Kind::failed, "the sound could not be decoded");
        const double offset = static_cast<double>(start) / sampleRate;
        for (ps_seg_t* segment = ps_seg_iter(decoder); segment; segment = ps_seg_next(segment)) {
            const QString word = spokenWord(ps_seg_word(segment));
            if (word.isEmpty())
                continue;
            int first = 0;
            int last = 0;
            ps_seg_frames(segment, &first, &last);
            words.push_back({word, offset + static_cast<double>(first) / framesPerSecond,
                offset + static_cast<double>(last + 1) / framesPerSecond});
        }
        start = end;
    }
    throwIfCancelled(token);
    return words;
}

} // namespace kestrava
