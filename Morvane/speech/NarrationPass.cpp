/*
 * Groups consecutive scene narrations into paragraphs, one speech request each, then cuts the
 * returned speech back into one clip per line. split() and tighten() both run splitNow() on a
 * worker, and tighten() passes each clip as a single line. splitNow() aims near each line's end by
 * word times or, failing that, by character counts, lets SpeechEnvelope move the cut to a quiet
 * window and drop long pauses, then shifts the word times to match. It goes left to right, since
 * each piece starts where the last one ended.
 */
#include "speech/NarrationPass.h"

#include "base/Cancelled.h"
#include "base/Text.h"
#include "base/Worker.h"
#include "model/Scratch.h"
#include "platform/media/AudioFileWriter.h"
#include "platform/media/AudioReader.h"
#include "speech/SpeechEnvelope.h"
#include "speech/VoiceError.h"

#include <QStringList>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <optional>

namespace kestrava {

namespace {

constexpr int paragraphRate = 44100;
constexpr std::int64_t longestParagraph = 26'460'000; // 600 s
constexpr double innerPadding = 0.11;

// The last `limit` user-perceived characters of `text`.
QString lastGraphemes(const QString& text, qsizetype limit)
{
    const qsizetype count = text::graphemeCount(text);
    if (count <= limit)
        return text;
    // Steps over whole graphemes, since cutting at a plain QChar index could split a surrogate
    // pair or a combined character.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype position = 0;
    for (qsizetype skipped = 0; skipped < count - limit; ++skipped)
        position = finder.toNextBoundary();
    return text.mid(position);
}

std::vector<QString> pieces(const QString& text)
{
    std::vector<QString> words;
    QString current;
    for (const QChar c : text) {
        if (c.isSpace()) {
            if (!current.isEmpty())
                words.push_back(std::exchange(current, {}));
        } else {
            current += c;
        }
    }
    if (!current.isEmpty())
        words.push_back(current);
    return words;
}

QString joined(const std::vector<QString>& entries, std::size_t from, std::size_t to)
{
    QStringList parts;
    for (std::size_t i = from; i < to; ++i)
        parts << entries[i];
    return parts.join(QLatin1Char(' '));
}

// Rejects times that can't be placed on the clip. A start up to 0.1 s past the end is tolerated,
// and splitNow() later caps it to the duration.
bool usable(const VoiceWord& word, double duration)
{
    return std::isfinite(word.start) && std::isfinite(word.end) && word.start >= 0 && word.start < duration + 0.1
        && word.start <= word.end;
}

} // namespace

QString NarrationPass::Paragraph::text() const
{
    QStringList texts;
    for (const Line& line : lines)
        texts << line.text;
    return texts.join(QLatin1Char(' '));
}

std::vector<NarrationPass::Paragraph> NarrationPass::paragraphs(const DemoScript& script, const std::set<QUuid>& ids)
{
    // One entry per step, empty where nothing is narrated, so step indexes can be used here
    // directly.
    std::vector<QString> context;
    for (const DemoStep& step : script.steps)
        context.push_back(step.narration ? text::trimmed(*step.narration) : QString());

    std::vector<Paragraph> result;
    std::vector<Line> lines;
    qsizetype characters = 0;
    // Closes the current run; `end` is the index just past its last step. The lines are
    // consecutive steps, so their count gives the start: 3 lines ending at 7 began at 4, which
    // makes steps 1 to 3 the context before and 7 to 9 the context after.
    const auto flush = [&](std::size_t end) {
        if (lines.empty())
            return;
        const std::size_t start = end - lines.size();
        const QString before = joined(context, start >= 3 ? start - 3 : 0, start);
        const QString after = joined(context, end, std::min(end + 3, context.size()));
        result.push_back(
            {std::move(lines), lastGraphemes(before, contextLimit), text::truncatedToGraphemes(after, contextLimit)});
        // A moved-from vector has an unspecified size, and the next run must start empty.
        lines.clear();
        characters = 0;
    };
    for (std::size_t i = 0; i < script.steps.size(); ++i) {
        const DemoStep& step = script.steps[i];
        const bool included = step.narration && !context[i].isEmpty() && ids.contains(step.id);
        // A skipped step ends the run, so a paragraph never spans a gap.
        if (!included) {
            flush(i);
            continue;
        }
        const qsizetype length = text::graphemeCount(*step.narration);
        // The extra 1 counts the joining space. After a 1500-character line the total is 1501, so
        // a line of 898 still fits (2400) and one of 899 starts a new paragraph. A line over the
        // budget by itself is still taken, alone.
        if (lines.size() >= maxLines || (!lines.empty() && characters + length + 1 > characterBudget))
            flush(i);
        lines.push_back({step.id, *step.narration});
        characters += length + 1;
    }
    flush(script.steps.size());
    return result;
}

std::vector<VoiceClip> NarrationPass::splitNow(
    const VoiceClip& clip, const std::vector<Line>& lines, double lead, double tail, const std::stop_token& token)
{
    throwIfCancelled(token);
    if (lines.empty())
        return {};

    AudioReader reader(clip.url.toLocalFile());
    const AudioFormat format = reader.fileFormat();
    const std::int64_t length = reader.fileFrames();
    // Frames are turned into seconds with paragraphRate throughout, so another rate would misplace
    // every cut. The length is checked before the whole clip is read into memory.
    if (format.sampleRate != paragraphRate || length < 1 || length > longestParagraph || format.channels < 1)
        throw VoiceError(VoiceError::Kind::unreadableAudio);
    const PcmBuffer sound = reader.read(length);
    const std::int64_t frames = sound.frames();
    if (frames < static_cast<std::int64_t>(lines.size()))
        throw VoiceError(VoiceError::Kind::unreadableAudio);

    // Loudness is measured on the first channel only; the cuts found there apply to every channel.
    std::vector<float> first(static_cast<std::size_t>(frames));
    for (std::int64_t i = 0; i < frames; ++i)
        first[static_cast<std::size_t>(i)] = sound.sample(i, 0);
    const SpeechEnvelope envelope(first, paragraphRate);
    const double duration = static_cast<double>(frames) / paragraphRate;

    std::vector<VoiceWord> timed;
    for (const VoiceWord& word : clip.words)
        if (usable(word, duration))
            timed.push_back(word);
    std::vector<std::size_t> lineWords;
    std::size_t textWords = 0;
    qsizetype characterTotal = 0;
    for (const Line& line : lines) {
        lineWords.push_back(pieces(line.text).size());
        textWords += lineWords.back();
        // Counting an empty line as 1 keeps the total above zero for the division below.
        characterTotal += std::max<qsizetype>(1, text::graphemeCount(line.text));
    }
    // Word times decide the cuts only when their number matches the words in the text; the words
    // themselves aren't compared. Otherwise the target is an estimate and the search widens: 4
    // lines in 4 s give 0.35 s each way, with 0.65 s as the most.
    const bool trusted = textWords == timed.size() && !timed.empty();
    const double radius = trusted ? 0.105 : std::min(duration / static_cast<double>(lines.size()) * 0.35, 0.65);

    // Maps a time in the source to the shortened clip by adding up the kept frames before it. With
    // 1–2 s and 3–4 s kept, 3.5 s becomes 1.5 s, while 2.5 s, inside the removed pause, lands on
    // the join at 1 s.
    const auto onClip = [](const std::vector<SpeechEnvelope::Range>& ranges, double time, double limit) {
        const auto x = static_cast<std::int64_t>(std::llround(std::min(limit, time) * paragraphRate));
        std::int64_t kept = 0;
        for (const auto& [start, end] : ranges)
            kept += std::max<std::int64_t>(0, std::min(end, x) - start);
        return static_cast<double>(kept) / paragraphRate;
    };

    std::vector<VoiceClip> result;
    std::int64_t previousCut = 0;
    std::size_t wordsBefore = 0;
    qsizetype charactersSoFar = 0;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        throwIfCancelled(token);
        const Line& line = lines[n];
        const bool last = n + 1 == lines.size();
        const std::size_t wordsThrough = wordsBefore + lineWords[n];
        charactersSoFar += std::max<qsizetype>(1, text::graphemeCount(line.text));

        std::int64_t cut = frames;
        if (!last) {
            // Between a word ending at 2.0 s and one starting at 2.4 s the target is 2.2 s. Lines
            // without words at either end leave no such pair, hence the bounds on wordsThrough;
            // the share of characters is used then, so 30 of 40 in 8 s gives 6 s.
            const double target = trusted && wordsThrough > 0 && wordsThrough < timed.size()
                ? (timed[wordsThrough - 1].end + timed[wordsThrough].start) / 2
                : duration * static_cast<double>(charactersSoFar) / static_cast<double>(characterTotal);
            cut = envelope.boundary(std::min(target, duration), radius);
            // Keeps the cuts strictly increasing and leaves a frame for each line still to come:
            // with 3 lines the first cut is at most frames - 2. The earlier check for one frame
            // per line makes both limits possible at once.
            cut = std::max(cut, previousCut + 1);
            cut = std::min(cut, frames - static_cast<std::int64_t>(lines.size() - n - 1));
        }

        const auto ranges = envelope.kept({previousCut, cut}, n == 0 ? lead : innerPadding, last ? tail : innerPadding);
        std::int64_t keptFrames = 0;
        for (const auto& [start, end] : ranges)
            keptFrames += end - start;
        if (keptFrames <= 0)
            throw VoiceError(VoiceError::Kind::unreadableAudio);

        PcmBuffer audio;
        audio.sampleRate = sound.sampleRate;
        audio.channels = sound.channels;
        audio.samples.reserve(static_cast<std::size_t>(keptFrames * sound.channels));
        for (const auto& [start, end] : ranges)
            audio.samples.insert(audio.samples.end(), sound.samples.begin() + start * sound.channels,
                sound.samples.begin() + end * sound.channels);

        std::vector<VoiceWord> words;
        const auto place = [&](const VoiceWord& word) {
            words.push_back({word.text, onClip(ranges, word.start, duration), onClip(ranges, word.end, duration)});
        };
        if (trusted) {
            for (std::size_t w = wordsBefore; w < wordsThrough; ++w)
                place(timed[w]);
        } else {
            // A word goes to the line that holds its midpoint; the half-open test keeps a word on
            // a cut from landing in two clips.
            for (const VoiceWord& word : timed) {
                const double middle = (word.start + word.end) / 2 * paragraphRate;
                if (middle >= static_cast<double>(previousCut) && middle < static_cast<double>(cut))
                    place(word);
            }
        }

        const QString path = Scratch::file(QStringLiteral("line"), QStringLiteral("caf"));
        // The owner exists before the file is written, so it is in place if the write throws.
        Scratch::Media media(path);
        writeAudioFile(path, AudioFileKind::floatCaf, audio);

        VoiceClip piece;
        piece.stepID = line.id;
        piece.text = line.text;
        piece.voiceID = clip.voiceID;
        piece.modelID = clip.modelID;
        piece.duration = static_cast<double>(keptFrames) / paragraphRate;
        piece.url = QUrl::fromLocalFile(path);
        piece.words = std::move(words);
        piece.media = std::move(media);
        if (!last)
            piece.continuation = lines[n + 1].id;
        result.push_back(std::move(piece));

        previousCut = cut;
        wordsBefore = wordsThrough;
    }
    return result;
}

QCoro::Task<std::vector<VoiceClip>> NarrationPass::split(
    VoiceClip clip, std::vector<Line> lines, double lead, double tail, std::stop_token token)
{
    auto work = [clip = std::move(clip), lines = std::move(lines), lead, tail](
                    std::stop_token stop) { return splitNow(clip, lines, lead, tail, stop); };
    co_return co_await onWorker(token, std::move(work));
}

QCoro::Task<std::vector<VoiceClip>> NarrationPass::tighten(std::vector<VoiceClip> clips, std::stop_token token)
{
    auto work = [clips = std::move(clips)](std::stop_token stop) {
        std::set<QUuid> continued;
        std::set<QUuid> steps;
        for (const VoiceClip& clip : clips) {
            if (clip.continuation)
                continued.insert(*clip.continuation);
            steps.insert(clip.stepID);
        }
        std::vector<VoiceClip> result;
        for (const VoiceClip& clip : clips) {
            // An edge that joins another clip of this set keeps 0.11 s; a free edge is trimmed
            // closer, to 0.042 s before and 0.065 s after the speech.
            const double lead = continued.contains(clip.stepID) ? innerPadding : 0.042;
            const double tail = clip.continuation && steps.contains(*clip.continuation) ? innerPadding : 0.065;
            std::vector<VoiceClip> pieces = splitNow(clip, {{clip.stepID, clip.text}}, lead, tail, stop);
            // One line in gives exactly one piece, so front() exists. splitNow() sets no
            // continuation for a last line and never sets the pace, so both are carried over.
            VoiceClip tightened = std::move(pieces.front());
            tightened.continuation = clip.continuation;
            tightened.pace = clip.pace;
            result.push_back(std::move(tightened));
        }
        return result;
    };
    co_return co_await onWorker(token, std::move(work));
}

} // namespace kestrava
