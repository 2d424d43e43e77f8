/*
 * Mixes the audio segments of a composition into one continuous sound. The constructor turns each
 * segment into a piece placed in output frames; each read then finds the pieces that overlap the
 * next stretch, adds their samples and moves the position on. Reads go only forward, and the
 * pieces rely on that: an open reader continues where the previous stretch stopped. For a whole
 * asset, a composition is read in one go and a plain file is decoded directly.
 */
#include "platform/media/CompositionSound.h"

#include "base/Cancelled.h"
#include "platform/media/MediaInfo.h"

#include <algorithm>
#include <cmath>

namespace kestrava {

CompositionSound::CompositionSound(const MediaComposition& composition, double duration, AudioFormat format)
    : format_(format)
    , frames_(std::llround(std::max(duration, 0.0) * format.sampleRate))
{
    for (const CompositionTrack& track : composition.audio) {
        for (const CompositionSegment& segment : track.segments) {
            Piece piece;
            piece.path = track.path;
            piece.sourceStart = segment.source.start.seconds();
            piece.sourceLength = segment.source.duration.seconds();
            const double destinationLength = segment.destination.duration.seconds();
            // An empty segment makes no sound, and a zero destination would divide by zero below.
            if (piece.sourceLength <= 0 || destinationLength <= 0)
                continue;
            // Four seconds of source over two seconds of destination give a speed of 2.
            piece.speed = piece.sourceLength / destinationLength;
            piece.first = std::llround(segment.destination.start.seconds() * format.sampleRate);
            piece.count = std::llround(destinationLength * format.sampleRate);
            pieces_.push_back(std::move(piece));
        }
    }
}

CompositionSound::~CompositionSound() = default;

PcmBuffer CompositionSound::read(std::int64_t count, const std::stop_token& token)
{
    const std::int64_t start = position_;
    const std::int64_t end = start + std::clamp<std::int64_t>(count, 0, frames_ - start);
    PcmBuffer mix{format_.sampleRate, format_.channels, {}};
    mix.fitTo(end - start);
    for (Piece& piece : pieces_) {
        // For a stretch from 0 to 4096 and a piece starting at 1000, only 1000 to 4096 is added,
        // leaving silence before it.
        const std::int64_t from = std::max({start, piece.first, std::int64_t{0}});
        const std::int64_t to = std::min(end, piece.first + piece.count);
        if (from < to)
            add(piece, from, to, mix, token);
    }
    position_ = end;
    return mix;
}

void CompositionSound::add(Piece& piece, std::int64_t from, std::int64_t to, PcmBuffer& mix, const std::stop_token& token)
{
    throwIfCancelled(token);
    const std::int64_t into = from - piece.first; // frames already played of the piece
    PcmBuffer block;
    if (std::abs(piece.speed - 1.0) > 1e-6) {
        // The whole segment is decoded and retimed once, at its first overlap, and later stretches
        // are cut from that result.
        if (!piece.retimed) {
            piece.retimed = changeTempo(
                decodeAudio(piece.path, format_, piece.sourceStart, piece.sourceLength, token), piece.speed);
            piece.retimed->fitTo(piece.count);
        }
        const auto channels = static_cast<std::ptrdiff_t>(format_.channels);
        block = PcmBuffer{format_.sampleRate, format_.channels,
            {piece.retimed->samples.begin() + into * channels, piece.retimed->samples.begin() + (to - piece.first) * channels}};
    } else {
        if (!piece.reader) {
            piece.reader = std::make_unique<AudioReader>(piece.path, format_);
            piece.reader->seek(piece.sourceStart + static_cast<double>(into) / format_.sampleRate);
        }
        block = piece.reader->read(to - from);
        block.fitTo(to - from); // silence past the file's end
    }
    // Relies on position_ still being the start of the stretch; read() moves it only after all
    // pieces are added.
    const std::int64_t offset = from - position_;
    for (std::int64_t frame = 0; frame < to - from; ++frame)
        for (int channel = 0; channel < format_.channels; ++channel)
            mix.samples[static_cast<std::size_t>((offset + frame) * format_.channels + channel)]
                += block.sample(frame, channel);
    // A finished piece gives up its file or samples at once, as no later read can reach it again.
    if (to == piece.first + piece.count) {
        piece.reader.reset();
        piece.retimed.reset();
    }
}

PcmBuffer assetSound(const MediaAsset& asset, AudioFormat format, std::stop_token token)
{
    if (const auto* composition = std::get_if<MediaComposition>(&asset)) {
        if (composition->audio.empty())
            return PcmBuffer{format.sampleRate, format.channels, {}};
        CompositionSound sound(*composition, composition->duration(), format);
        return sound.read(sound.frames(), token);
    }
    const QString& path = std::get<MediaFile>(asset).path;
    // Checked first because opening a reader on a file without sound throws.
    if (probeMedia(path).audioStreams == 0)
        return PcmBuffer{format.sampleRate, format.channels, {}};
    return decodeAudio(path, format, 0, std::nullopt, std::move(token));
}

} // namespace kestrava
