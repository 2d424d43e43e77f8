#pragma once

#include "platform/media/MediaTime.h"

#include <QString>

#include <variant>
#include <vector>

namespace kestrava {

// One inserted stretch of a source: the source range plays over the destination range, time-scaled
// when the two durations differ (sound keeps its pitch).
struct CompositionSegment {
    MediaTimeRange source;
    MediaTimeRange destination;

    friend bool operator==(const CompositionSegment&, const CompositionSegment&) = default;
};

// The segments of one source file, in destination order, not overlapping.
struct CompositionTrack {
    QString path;
    std::vector<CompositionSegment> segments;

    MediaTime end() const;

    friend bool operator==(const CompositionTrack&, const CompositionTrack&) = default;
};

// An edit of source files into one timeline: one picture track (times at scale 600) and any number of
// sound tracks (times at scale 44,100). Gaps between segments are black or silent.
struct MediaComposition {
    CompositionTrack video;
    std::vector<CompositionTrack> audio;

    // The end of the last segment of any track, in seconds.
    double duration() const;

    friend bool operator==(const MediaComposition&, const MediaComposition&) = default;
};

// A movie file played as it is.
struct MediaFile {
    QString path;

    friend bool operator==(const MediaFile&, const MediaFile&) = default;
};

// What a player, exporter or frame reader plays: a file or a composition.
using MediaAsset = std::variant<MediaFile, MediaComposition>;

} // namespace kestrava
