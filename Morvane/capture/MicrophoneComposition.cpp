#include "capture/MicrophoneComposition.h"

#include "base/Worker.h"
#include "platform/media/MediaInfo.h"

#include <algorithm>

namespace kestrava {

bool addMicrophone(const Recording& recording, MediaComposition& composition)
{
    if (!recording.microphone)
        return false;
    const MicrophoneTake& take = *recording.microphone;
    const QString path = take.url.toLocalFile();
    const MediaInfo info = probeMedia(path);
    if (!info.audio)
        throw MicrophoneTake::Issue(MicrophoneTake::Issue::Case::invalid);
    const auto at = [](double seconds) { return MediaTime::fromSeconds(seconds, MediaTime::soundScale); };
    const double trackStart = info.audio->start;
    const MediaTime trackEnd = at(trackStart + info.audio->duration);

    const std::vector<SourceRange> slices = recording.slices.empty()
        ? std::vector<SourceRange>{{0, recording.duration, recording.duration, std::nullopt}}
        : recording.slices;
    CompositionTrack track{path, {}};
    double cursor = 0;
    for (const SourceRange& slice : slices) {
        for (const MicrophoneTake::Portion& portion : take.portions(slice, cursor)) {
            const double sourceStart = trackStart + portion.source.start;
            const MediaTime from = at(sourceStart);
            MediaTime to = at(sourceStart + portion.source.length);
            double placedLength = portion.source.duration;
            if (to.value > trackEnd.value) {
                // A file shorter than its take ends the voice early instead of slowing it down.
                placedLength *= (trackEnd.seconds() - sourceStart) / portion.source.length;
                to = trackEnd;
            }
            const MediaTime placed = at(portion.destination);
            const MediaTime placedEnd = at(portion.destination + placedLength);
            if (to.value > from.value && placedEnd.value > placed.value)
                track.segments.push_back({{from, {to.value - from.value, MediaTime::soundScale}},
                    {placed, {placedEnd.value - placed.value, MediaTime::soundScale}}});
        }
        cursor += slice.duration;
    }
    if (track.segments.empty())
        return false;
    composition.audio.push_back(std::move(track));
    return true;
}

QCoro::Task<MediaAsset> recordingAsset(Recording recording)
{
    auto work = [recording = std::move(recording)](std::stop_token) {
        MediaAsset asset = recording.pictureAsset();
        if (auto* composition = std::get_if<MediaComposition>(&asset))
            addMicrophone(recording, *composition);
        return asset;
    };
    co_return co_await onWorker({}, std::move(work));
}

} // namespace kestrava
