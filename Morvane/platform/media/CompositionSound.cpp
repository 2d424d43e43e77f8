#include "platform/media/CompositionSound.h"

#include "base/Cancelled.h"
#include "platform/media/MediaInfo.h"

#include <algorithm>
#include <cmath>

namespace kestrava {

PcmBuffer renderCompositionSound(
    const MediaComposition& composition, double duration, AudioFormat format, std::stop_token token)
{
    PcmBuffer mix{format.sampleRate, format.channels, {}};
    mix.fitTo(std::llround(std::max(duration, 0.0) * format.sampleRate));
    for (const CompositionTrack& track : composition.audio) {
        for (const CompositionSegment& segment : track.segments) {
            throwIfCancelled(token);
            const double sourceLength = segment.source.duration.seconds();
            const double destinationLength = segment.destination.duration.seconds();
            if (sourceLength <= 0 || destinationLength <= 0)
                continue;
            PcmBuffer piece = decodeAudio(track.path, format, segment.source.start.seconds(), sourceLength, token);
            const double speed = sourceLength / destinationLength;
            if (std::abs(speed - 1.0) > 1e-6)
                piece = changeTempo(piece, speed);
            const int64_t first = std::llround(segment.destination.start.seconds() * format.sampleRate);
            const int64_t count = std::llround(destinationLength * format.sampleRate);
            piece.fitTo(count);
            const int64_t last = std::min(first + count, mix.frames());
            for (int64_t frame = std::max<int64_t>(first, 0); frame < last; ++frame)
                for (int channel = 0; channel < format.channels; ++channel)
                    mix.samples[static_cast<size_t>(frame * format.channels + channel)]
                        += piece.sample(frame - first, channel);
        }
    }
    return mix;
}

PcmBuffer assetSound(const MediaAsset& asset, AudioFormat format, std::stop_token token)
{
    if (const auto* composition = std::get_if<MediaComposition>(&asset)) {
        if (composition->audio.empty())
            return PcmBuffer{format.sampleRate, format.channels, {}};
        return renderCompositionSound(*composition, composition->duration(), format, std::move(token));
    }
    const QString& path = std::get<MediaFile>(asset).path;
    if (probeMedia(path).audioStreams == 0)
        return PcmBuffer{format.sampleRate, format.channels, {}};
    return decodeAudio(path, format, 0, std::nullopt, std::move(token));
}

} // namespace kestrava
