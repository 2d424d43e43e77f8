#include "platform/media/MediaComposition.h"

#include <algorithm>

namespace kestrava {

MediaTime CompositionTrack::end() const
{
    if (segments.empty())
        return {};
    return segments.back().destination.end();
}

double MediaComposition::duration() const
{
    double end = video.end().seconds();
    for (const CompositionTrack& track : audio)
        end = std::max(end, track.end().seconds());
    return end;
}

} // namespace kestrava
