#pragma once

#include <QImage>

#include <cstdint>

namespace kestrava::media {

// The planes of a Y'CbCr 4:2:0 picture: Y at full size, Cb and Cr at (width + 1) / 2 × (height + 1) / 2.
struct Yuv420Planes {
    std::uint8_t* data[3] = {};
    int stride[3] = {};
};

// Which matrix and range the samples of a picture use.
struct YuvColour {
    bool bt709 = true; // otherwise BT.601
    bool fullRange = false;
};

// Converts a 32-bit B, G, R, A image (alpha ignored) to BT.709 video-range 4:2:0 planes of its size; each chroma
// sample is the mean of its 2 × 2 pixels (an odd last column or row counts twice). The rows are converted in at
// most `bands` bands at once; every band count gives the same bytes.
void toYuv420(const QImage& picture, const Yuv420Planes& into, int bands);

// Converts 4:2:0 planes to the opaque premultiplied ARGB32 image `into`, of the planes' size; each chroma sample
// colours its 2 × 2 pixels. Banded like toYuv420(), with the same bytes for every band count.
void fromYuv420(const Yuv420Planes& planes, YuvColour colour, QImage& into, int bands);

} // namespace kestrava::media
