#pragma once

#include <QImage>

#include <cstdint>

namespace kestrava::media {

// The planes of a Y'CbCr 4:2:0 picture: Y at full size, Cb and Cr at (width + 1) / 2 × (height + 1) / 2.
struct Yuv420Planes {
    std::uint8_t* data[3] = {};
    int stride[3] = {};
};

// Converts a 32-bit B, G, R, A image (alpha ignored) to BT.709 video-range 4:2:0 planes of its size; each chroma
// sample is the mean of its 2 × 2 pixels (an odd last column or row counts twice). The rows are converted in at
// most `bands` bands at once; every band count gives the same bytes.
void toYuv420(const QImage& picture, const Yuv420Planes& into, int bands);

// The same for the pixels of `area` only, widened to whole 2 × 2 blocks; the planes' other bytes stay as they are.
void toYuv420(const QImage& picture, const QRect& area, const Yuv420Planes& into);

} // namespace kestrava::media
