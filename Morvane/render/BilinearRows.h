#pragma once

// The row loops behind scaleBilinear(), for the scaling itself, its tests and its benchmark.

#include "render/BilinearScale.h"

#include <cstdint>
#include <vector>

namespace kestrava::paint {

// Weights are 128ths. Blends two source rows `pixels` B, G, R, A pixels wide into one of 16-bit channels:
// top × (128 - weight) + bottom × weight.
using VerticalBlend
    = void (*)(const std::uint8_t* top, const std::uint8_t* bottom, int weight, std::uint16_t* blended, int pixels);
// Each output pixel i weighs blended pixels first[i] and first[i] + 1 by the low and the high 16 bits of
// weights[i] (summing to 128) and rounds back to bytes.
using HorizontalBlend = void (*)(const std::uint16_t* blended, const std::int32_t* first, const std::uint32_t* weights,
    std::uint8_t* out, int pixels);
// Both at once, for one output row: `top` and `bottom` are whole source rows `width` pixels wide, and each output
// pixel i is that of the horizontal blend of the vertical one, from source pixel first[i].
using RowBlend = void (*)(const std::uint8_t* top, const std::uint8_t* bottom, int width, int weight,
    const std::int32_t* first, const std::uint32_t* weights, std::uint8_t* out, int pixels);

struct BilinearRows {
    VerticalBlend vertical;
    HorizontalBlend horizontal;
    // Where set, scaleBilinear() blends each output row through this alone.
    RowBlend row = nullptr;
};

// Plain C++, the reference for every other row loop.
BilinearRows portableBilinearRows();

#if defined(__x86_64__) || defined(__i386__)
// AVX2; only for processors that have it.
void avx2VerticalBlend(
    const std::uint8_t* top, const std::uint8_t* bottom, int weight, std::uint16_t* blended, int pixels);
void avx2HorizontalBlend(const std::uint16_t* blended, const std::int32_t* first, const std::uint32_t* weights,
    std::uint8_t* out, int pixels);
// AVX-512 (F, BW and VL); only for processors that have it.
void avx512RowBlend(const std::uint8_t* top, const std::uint8_t* bottom, int width, int weight,
    const std::int32_t* first, const std::uint32_t* weights, std::uint8_t* out, int pixels);
#endif

// The fastest row loops this processor runs.
BilinearRows fastestBilinearRows();

struct NamedBilinearRows {
    const char* name;
    BilinearRows rows;
};

// Every set of row loops this processor runs, the portable one first.
std::vector<NamedBilinearRows> runnableBilinearRows();

// scaleBilinear() through the given row loops.
void scaleBilinear(
    const QImage& source, const QRectF& target, const QRegion& area, QImage& canvas, const BilinearRows& rows);

} // namespace kestrava::paint
