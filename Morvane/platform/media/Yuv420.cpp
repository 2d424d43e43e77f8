/*
 * Turns 32-bit B, G, R, A images into Y'CbCr 4:2:0 planes with integer arithmetic, two rows at a
 * time. The toYuv420() overloads walk the image in even-aligned row pairs and pass pointers for
 * each pair to a row function, which writes two luma rows and the chroma row they share. That
 * function is picked once per process from what the processor supports, and the portable version
 * here also finishes the columns left over by the vector versions. The weights are the only data
 * the row functions share, and they are constant once built.
 */
#include "platform/media/Yuv420.h"

#include "platform/media/Yuv420Rows.h"

#include "base/ProcessorFeatures.h"
#include "base/RowBands.h"

#include <algorithm>
#include <cmath>

namespace kestrava::media {

namespace {

constexpr int shift = Yuv420Weights::shift;

// Rounds to nearest, for negative weights too: 0.5 * 224 / 255 becomes 28784.
int fixed(double value)
{
    return static_cast<int>(std::lround(value * (1 << shift)));
}

// Luma is scaled to 219 steps and chroma to 224. The rounded luma weights add up to 56284, so
// white gives (56284 * 255 + lumaRound) >> 16 = 235 and black gives 16.
Yuv420Weights makeBt709()
{
    constexpr double kr = 0.2126;
    constexpr double kb = 0.0722;
    constexpr double kg = 1 - kr - kb;
    constexpr double luma = 219.0 / 255.0;
    constexpr double chroma = 224.0 / 255.0;
    Yuv420Weights w{};
    w.yr = fixed(kr * luma);
    w.yg = fixed(kg * luma);
    w.yb = fixed(kb * luma);
    // Dividing by 2 * (1 - kb) brings B' - Y' into -0.5 to 0.5 before scaling; the Cr weights do
    // the same with kr.
    w.ur = fixed(-kr / (2 * (1 - kb)) * chroma);
    w.ug = fixed(-kg / (2 * (1 - kb)) * chroma);
    w.ub = fixed(0.5 * chroma);
    w.vr = fixed(0.5 * chroma);
    w.vg = fixed(-kg / (2 * (1 - kr)) * chroma);
    w.vb = fixed(-kb / (2 * (1 - kr)) * chroma);
    return w;
}

// The weights are copied to locals: byte stores may alias anything, which would make every iteration read them.
void lumaRow(const Yuv420Weights& f, const std::uint8_t* bgra, std::uint8_t* y, int width)
{
    const int wb = f.yb, wg = f.yg, wr = f.yr;
    for (int x = 0; x < width; ++x) {
        const std::uint8_t* p = bgra + 4 * x;
        y[x] = static_cast<std::uint8_t>((wb * p[0] + wg * p[1] + wr * p[2] + Yuv420Weights::lumaRound) >> shift);
    }
}

// Takes sums over four pixels, so the two extra bits of shift average and convert with a single
// rounding. The offset in chromaRound keeps the total positive: results run from 16 to 240.
std::uint8_t chromaOf(int weightB, int weightG, int weightR, int sumB, int sumG, int sumR)
{
    return static_cast<std::uint8_t>(
        (weightB * sumB + weightG * sumG + weightR * sumR + Yuv420Weights::chromaRound) >> (shift + 2));
}

void chromaRow(const Yuv420Weights& f, const std::uint8_t* above, const std::uint8_t* below, std::uint8_t* u,
    std::uint8_t* v, int width)
{
    const int ub = f.ub, ug = f.ug, ur = f.ur, vb = f.vb, vg = f.vg, vr = f.vr;
    const int pairs = width / 2;
    for (int x = 0; x < pairs; ++x) {
        const std::uint8_t* a = above + 8 * x;
        const std::uint8_t* b = below + 8 * x;
        const int sb = a[0] + a[4] + b[0] + b[4];
        const int sg = a[1] + a[5] + b[1] + b[5];
        const int sr = a[2] + a[6] + b[2] + b[6];
        u[x] = chromaOf(ub, ug, ur, sb, sg, sr);
        v[x] = chromaOf(vb, vg, vr, sb, sg, sr);
    }
    if (width % 2) {
        const std::uint8_t* a = above + 8 * pairs;
        const std::uint8_t* b = below + 8 * pairs;
        // Doubling the two pixels of the last column gives a sum of four, as chromaOf() expects.
        const int sb = 2 * (a[0] + b[0]);
        const int sg = 2 * (a[1] + b[1]);
        const int sr = 2 * (a[2] + b[2]);
        u[pairs] = chromaOf(ub, ug, ur, sb, sg, sr);
        v[pairs] = chromaOf(vb, vg, vr, sb, sg, sr);
    }
}

} // namespace

const Yuv420Weights& Yuv420Weights::bt709()
{
    static const Yuv420Weights weights = makeBt709();
    return weights;
}

void portableRowPair(const std::uint8_t* above, const std::uint8_t* below, std::uint8_t* yAbove,
    std::uint8_t* yBelow, std::uint8_t* u, std::uint8_t* v, int width)
{
    const Yuv420Weights& f = Yuv420Weights::bt709();
    lumaRow(f, above, yAbove, width);
    // Equal pointers mark an odd last row, whose luma is already written.
    if (yBelow != yAbove)
        lumaRow(f, below, yBelow, width);
    chromaRow(f, above, below, u, v, width);
}

std::vector<NamedRowPair> runnableRowPairs()
{
    // Ordered from slowest to fastest, because fastestRowPair() takes the last entry. The portable
    // entry keeps the list from being empty.
    std::vector<NamedRowPair> runnable{{"portable", portableRowPair}};
#if defined(__x86_64__) || defined(__i386__)
    if (!__builtin_cpu_supports("avx2"))
        return runnable;
    runnable.push_back({"AVX2", avx2RowPair});
    if (runsAvx512())
        runnable.push_back({"AVX-512", avx512RowPair});
#endif
    return runnable;
}

Yuv420RowPair fastestRowPair()
{
    // Initialised once, even when several threads arrive together, so the processor is not queried
    // again for later pictures.
    static const Yuv420RowPair chosen = runnableRowPairs().back().rowPair;
    return chosen;
}

void toYuv420(const QImage& picture, const Yuv420Planes& into, int bands, Yuv420RowPair rowPair)
{
    const int height = picture.height();
    const int width = picture.width();
    // `first` must be even: pairs start there, and row / 2 selects their chroma row. Bands split
    // inside a pair would write the same chroma row.
    const auto rows = [&](int first, int last) {
        for (int row = first; row < last; row += 2) {
            const bool pair = row + 1 < height;
            std::uint8_t* y = into.data[0] + static_cast<std::ptrdiff_t>(row) * into.stride[0];
            const std::ptrdiff_t chroma = row / 2;
            // constScanLine() does not detach the image, so bands can read it at the same time.
            rowPair(picture.constScanLine(row), picture.constScanLine(pair ? row + 1 : row), y,
                pair ? y + into.stride[0] : y, into.data[1] + chroma * into.stride[1],
                into.data[2] + chroma * into.stride[2], width);
        }
    };
    inRowBands(height, bands, 2, rows);
}

void toYuv420(const QImage& picture, const Yuv420Planes& into, int bands)
{
    toYuv420(picture, into, bands, fastestRowPair());
}

void toYuv420(const QImage& picture, const QRect& area, const Yuv420Planes& into)
{
    // Clipping first keeps the pointers below inside the image and planes; an area wholly outside
    // changes nothing.
    const QRect inside = area & picture.rect();
    if (inside.isEmpty())
        return;
    const int height = picture.height();
    // Whole column pairs; an odd last column is the picture's own, which the rows take as such.
    const int left = inside.left() & ~1;
    // right() is inclusive, hence + 2 before rounding down. Columns 3 to 6 of a 10-wide picture
    // give left 2 and span 6, columns 2 to 7; at width 7 the span is cut to 5.
    const int span = std::min((inside.right() + 2) & ~1, picture.width()) - left;
    const Yuv420RowPair rowPair = fastestRowPair();
    for (int row = inside.top() & ~1; row <= inside.bottom(); row += 2) {
        const bool pair = row + 1 < height;
        // One column offset in three units: `left` bytes in luma, 4 * left in the image and left /
        // 2 in chroma, which is exact because `left` is even.
        std::uint8_t* y = into.data[0] + static_cast<std::ptrdiff_t>(row) * into.stride[0] + left;
        const std::ptrdiff_t chroma = row / 2;
        rowPair(picture.constScanLine(row) + 4 * left, picture.constScanLine(pair ? row + 1 : row) + 4 * left, y,
            pair ? y + into.stride[0] : y, into.data[1] + chroma * into.stride[1] + left / 2,
            into.data[2] + chroma * into.stride[2] + left / 2, span);
    }
}

} // namespace kestrava::media
