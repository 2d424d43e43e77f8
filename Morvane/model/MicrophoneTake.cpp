/*
 * Checks an audio file before making a take of it, then maps the take's sound and transcript onto
 * scenes. Three clocks meet here: seconds in the audio file, the source timeline (file time plus
 * offset) and the output timeline, where a piece may play faster or slower. Transcript lookup and
 * audio placement both walk a scene's kept pieces and use the offset to compare them with the
 * file.
 */
#include "model/MicrophoneTake.h"

#include "base/Worker.h"
#include "platform/media/MediaInfo.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace kestrava {

namespace {

QString sentenceOf(MicrophoneTake::Issue::Case kind)
{
    using Case = MicrophoneTake::Issue::Case;
    switch (kind) {
    // Has no fixed sentence: the service's message is passed straight to the private constructor.
    case Case::provider:
        return {};
    case Case::permission:
        return QStringLiteral("Allow Kestrava to use the microphone in system settings → Privacy → Microphone, or "
                              "turn the mic off.");
    case Case::missing:
        return QStringLiteral("No microphone is available. Check the input in system settings → Sound.");
    case Case::stopped:
        return QStringLiteral("The microphone stopped. Your video is safe. Check the recorded sound before exporting.");
    case Case::invalid:
        return QStringLiteral("Couldn’t open the microphone recording.");
    case Case::silent:
        return QStringLiteral("No speech was detected. Try another language or add your own scene notes.");
    case Case::noLocalModel:
        return QStringLiteral("No matching speech model is installed on this computer. Choose another language or "
                              "use ElevenLabs Scribe.");
    case Case::unavailable:
        return QStringLiteral("On-device transcription requires an installed speech model for the language.");
    case Case::needsKey:
        return QStringLiteral("Connect an ElevenLabs API key to use Scribe.");
    case Case::unreadable:
        return QStringLiteral("Couldn’t transcribe this recording. Keep the original audio or try again.");
    }
    return {};
}

} // namespace

MicrophoneTake::Issue::Issue(Case kind)
    : Issue(kind, sentenceOf(kind))
{
}

MicrophoneTake::Issue::Issue(Case kind, const QString& sentence)
    : UserError(sentence)
    , kind_(kind)
{
}

MicrophoneTake::Issue MicrophoneTake::Issue::provider(const QString& message)
{
    return Issue(Case::provider, message);
}

MicrophoneTake MicrophoneTake::fromFile(const QUrl& url, double offset, std::optional<Scratch::Media> media)
{
    const MediaInfo info = probeMedia(url.toLocalFile());
    if (info.audioStreams == 0 || !info.audio || info.videoStreams > 0)
        throw Issue(Issue::Case::invalid);
    // The finite test is needed because NaN makes both range comparisons false and would otherwise
    // pass.
    if (!std::isfinite(offset) || offset < 0 || offset > maxOffset)
        throw Issue(Issue::Case::invalid);
    const double duration = info.audio->duration;
    if (!std::isfinite(duration) || duration < minDuration || duration > maxDuration)
        throw Issue(Issue::Case::invalid);
    return {url, offset, duration, {}, {}, std::move(media)};
}

QCoro::Task<MicrophoneTake> MicrophoneTake::recording(QUrl url, double offset, std::optional<Scratch::Media> media)
{
    // The lambda owns its copies of the URL and media handle, so the work does not depend on the
    // caller's variables while it waits for the worker.
    auto work = [url = std::move(url), offset, media = std::move(media)](
                    std::stop_token) { return fromFile(url, offset, media); };
    co_return co_await onWorker({}, std::move(work));
}

QString MicrophoneTake::text(const SourceRange& scene, std::optional<QUuid> sceneID) const
{
    if (sceneID) {
        const auto corrected = corrections.find(*sceneID);
        // An empty correction counts too: it silences the scene's words instead of falling back to
        // them.
        if (corrected != corrections.end())
            return corrected->second;
    }
    const std::vector<SourceRange> pieces = scene.pieces();
    QStringList taken;
    // The cursor only moves forward, so words and pieces are walked once together; this relies on
    // both being in time order.
    std::size_t cursor = 0;
    for (const VoiceWord& word : words) {
        // The middle decides, so a word cut by a piece's edge is taken or left whole. With offset
        // 2, a word from 1.0 to 1.4 sits at 3.2 and belongs to a piece covering 3 to 4.
        const double position = offset + (word.start + word.end) / 2;
        // A piece's end is exclusive and its start inclusive, so a middle exactly on the border of
        // two touching pieces counts once, for the later one.
        while (cursor < pieces.size() && pieces[cursor].start + pieces[cursor].length <= position)
            ++cursor;
        if (cursor == pieces.size())
            break;
        if (position >= pieces[cursor].start)
            taken.push_back(word.text);
    }
    return taken.join(QLatin1Char(' '));
}

std::vector<MicrophoneTake::Portion> MicrophoneTake::portions(const SourceRange& scene, double start) const
{
    std::vector<Portion> result;
    double cursor = start;
    for (const SourceRange& piece : scene.pieces()) {
        const double h = piece.start;
        const double o = piece.length;
        const double l = piece.duration;
        const bool valid = h >= 0 && h <= SourceRange::maxStart && o >= SourceRange::tick && o <= SourceRange::maxLength
            && l > 0 && l <= SourceRange::maxLength;
        if (valid) {
            // Clips the piece to the part of the source timeline that has sound.
            const double from = std::max(h, offset);
            const double to = std::min(h + o, offset + duration);
            const double length = to - from;
            // Drops pieces without overlap, where the length is zero or negative, and slivers of a
            // millisecond or less. With offset 2, 10 s of audio and start 0, a piece at 1 of
            // length 4 played in 2 s overlaps from 2 to 5: file start 0, length 3, duration 1.5,
            // destination 0.5.
            if (length > 0.001)
                result.push_back({{from - offset, length, length * l / o, std::nullopt}, cursor + (from - h) * l / o});
        }
        // Advances for skipped pieces as well, so that silence keeps its place and later sound
        // stays in step with the picture.
        cursor += l;
    }
    return result;
}

} // namespace kestrava
