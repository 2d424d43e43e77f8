#pragma once

// The row loops behind toYuv420(), for the conversion itself, its tests and its benchmark.

#include "platform/media/Yuv420.h"

#include <cstdint>
#include <vector>

namespace kestrava::media {

// BT.709 video-range weights from R'G'B' bytes, in fixed point of `shift` bits.
struct Yuv420Weights {
    static constexpr int shift = 16;
    // Luma adds 16 and rounds half up.
    static constexpr int lumaRound = (16 << shift) + (1 << (shift - 1));
    // Chroma sums four pixels: the mean is taken with two more bits of shift, around 128.
    static constexpr int chromaRound = (512 << shift) + (1 << (shift + 1));

    int yr, yg, yb, ur, ug, ub, vr, vg, vb;

    static const Yuv420Weights& bt709();
};

// Converts one pair of B, G, R, A rows `width` pixels wide: the luma of each row, and the chroma row they share
// (each sample the mean of 2 × 2 pixels, an odd last column counting twice). For an odd last row, `below` is
// `above` and `yBelow` is `yAbove`.
using Yuv420RowPair = void (*)(const std::uint8_t* above, const std::uint8_t* below, std::uint8_t* yAbove,
    std::uint8_t* yBelow, std::uint8_t* u, std::uint8_t* v, int width);

// Plain C++, the reference for every other row pair.
void portableRowPair(const std::uint8_t* above, const std::uint8_t* below, std::uint8_t* yAbove,
    std::uint8_t* yBelow, std::uint8_t* u, std::uint8_t* v, int width);

#if defined(__x86_64__) || defined(__i386__)
// AVX2; only for processors that have it.
void avx2RowPair(const std::uint8_t* above, const std::uint8_t* below, std::uint8_t* yAbove, std::uint8_t* yBelow,
    std::uint8_t* u, std::uint8_t* v, int width);
// AVX-512 (F, BW and VL); only for processors that have it.
void avx512RowPair(const std::uint8_t* above, const std::uint8_t* below, std::uint8_t* yAbove, std::uint8_t* yBelow,
    std::uint8_t* u, std::uint8_t* v, int width);
#endif

// The fastest row pair this processor runs.
Yuv420RowPair fastestRowPair();

struct NamedRowPair {
    const char* name;
    Yuv420RowPair rowPair;
};

// Every row pair this processor runs, the portable one first.
std::vector<NamedRowPair> runnableRowPairs();

// toYuv420() through the given row pair.
void toYuv420(const QImage& picture, const Yuv420Planes& into, int bands, Yuv420RowPair rowPair);

} // namespace kestrava::media
