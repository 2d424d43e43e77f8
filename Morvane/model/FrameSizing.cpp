/*
 * Works out how much of a source picture an output frame of another shape can show, as fractions
 * of its width and height.
 */
#include "model/FrameSizing.h"

#include <algorithm>

namespace kestrava {

QSizeF aperture(FrameSizing sizing, QSizeF source, QSizeF output)
{
    if (sizing == FrameSizing::fit || !(source.width() > 0) || !(source.height() > 0) || !(output.width() > 0)
        || !(output.height() > 0))
        return {1, 1};
    // A 1920x1080 source in a 1080x1080 output gives r = 0.5625: 0.5625 of the width and the full
    // height.
    const double r = (output.width() / output.height()) / (source.width() / source.height());
    return {std::min(r, 1.0), std::min(1 / r, 1.0)};
}

} // namespace kestrava
