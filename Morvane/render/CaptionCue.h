#pragma once

#include <QString>

namespace kestrava {

// A caption placed on the video timeline, in seconds.
struct CaptionCue {
    double start = 0;
    double end = 0;
    QString text;
    bool operator==(const CaptionCue&) const = default;
};

} // namespace kestrava
