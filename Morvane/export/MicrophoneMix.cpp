#include "export/MicrophoneMix.h"

#include "platform/media/AudioFileWriter.h"
#include "platform/media/CompositionSound.h"

namespace kestrava {

bool writeMicrophoneMix(const Recording& recording, const QString& destination, const std::stop_token& token)
{
    if (!recording.microphone)
        return false;
    const MicrophoneTake& take = *recording.microphone;
    const std::vector<SourceRange> ranges = recording.slices.empty()
        ? std::vector<SourceRange>{{0, recording.duration, recording.duration, std::nullopt}}
        : recording.slices;
    const auto at = [](double seconds) { return MediaTime::fromSeconds(seconds, MediaTime::soundScale); };
    CompositionTrack track{take.url.toLocalFile(), {}};
    double start = 0;
    for (const SourceRange& range : ranges) {
        for (const MicrophoneTake::Portion& portion : take.portions(range, start))
            track.segments.push_back({{at(portion.source.start), at(portion.source.length)},
                {at(portion.destination), at(portion.source.duration)}});
        start += range.duration;
    }
    if (track.segments.empty())
        return false;
    MediaComposition composition;
    composition.audio.push_back(std::move(track));
    const PcmBuffer sound = renderCompositionSound(composition, recording.duration, AudioFormat{44100, 2}, token);
    writeAudioFile(destination, AudioFileKind::aac, sound);
    return true;
}

} // namespace kestrava
