#pragma once

#include <QImage>

#include <span>

namespace kestrava {

// The film camera kernel ("filmCamera"): one invocation per output pixel draws the floating
// panels of a film frame over the stage. Its block is the frame's uniform block (four floats
// per entry); its inputs are bound in this order.
struct FilmKernelInputs {
    const QImage* live = nullptr;
    const QImage* hero = nullptr;
    const QImage* left = nullptr;
    const QImage* right = nullptr;
    const QImage* stage = nullptr;
    const QImage* chrome = nullptr;
};

// GLSL 4.3 compute source of the kernel, compiled when the GPU is first used.
extern const char* const filmCameraSource;

// The CPU's row loops: plain C++, the reference; eight pixels at once with AVX2 and FMA, for processors that have
// both; or sixteen at once with AVX-512 (F, BW, DQ and VL), for processors that have those too; each within one level
// of the reference. Each needs all that the one before it needs.
enum class FilmKernelLoops { portable, avx2, avx512 };
// The fastest loops this processor runs.
FilmKernelLoops fastestFilmKernelLoops();

// The same per-pixel maths on the CPU, for rows [firstRow, endRow) of `result` (premultiplied
// ARGB32 of the canvas size). Inputs are premultiplied ARGB32 images; only their RGB is read.
void filmCameraOnCpu(std::span<const float> block, const FilmKernelInputs& inputs, QImage& result, int firstRow,
    int endRow, FilmKernelLoops loops = fastestFilmKernelLoops());

} // namespace kestrava
