#pragma once

#include "SampleTake.h"

#include <QSize>
#include <QString>

namespace kestrava::bench {

// A take of the sample's kind made up for any number of rounds of the sample: the page at the real take's size
// (2880x1620), stamped as the recorder stamps its pictures (sixty a second at its time scale), the sample's six steps
// over and over with their captions numbered by round, its zoom regions and badge, and the sample pointer.
struct LongTake {
    // The sample's length.
    static constexpr double roundSeconds = 15;

    static QSize pixelSize();
    static int picturesPerSecond();

    // The take of `rounds` rounds whose movie is `movie`, made there first unless a movie of its length is
    // already there; `made` says which.
    static SampleTake kept(const QString& movie, int rounds, bool& made);
};

} // namespace kestrava::bench
