#include "platform/media/Yuv420.h"

#include "base/RowBands.h"

#include <algorithm>
#include <cmath>

namespace kestrava::media {

namespace {

constexpr int shift = 16;
constexpr int half = 1 << (shift - 1);
// Chroma sums four pixels: the mean is taken with two more bits of shift.
constexpr int chromaRound = (512 << shift) + (1 << (shift + 1));

int fixed(double value)
{
    return static_cast<int>(std::lround(value * (1 << shift)));
}

// BT.709 video range, from R'G'B' bytes.
struct Forward {
    int yr, yg, yb, ur, ug, ub, vr, vg, vb;

    Forward()
    {
        constexpr double kr = 0.2126;
        constexpr double kb = 0.0722;
        constexpr double kg = 1 - kr - kb;
        constexpr double luma = 219.0 / 255.0;
        constexpr double chroma = 224.0 / 255.0;
        yr = fixed(kr * luma);
        yg = fixed(kg * luma);
        yb = fixed(kb * luma);
        ur = fixed(-kr / (2 * (1 - kb)) * chroma);
        ug = fixed(-kg / (2 * (1 - kb)) * chroma);
        ub = fixed(0.5 * chroma);
        vr = fixed(0.5 * chroma);
        vg = fixed(-kg / (2 * (1 - kr)) * chroma);
        vb = fixed(-kb / (2 * (1 - kr)) * chroma);
    }
};

// The weights are copied to locals: byte stores may alias anything, which would make every iteration read them.
void lumaRow(const Forward& f, const std::uint8_t* bgra, std::uint8_t* y, int width)
{
    const int wb = f.yb, wg = f.yg, wr = f.yr;
    for (int x = 0; x < width; ++x) {
        const std::uint8_t* p = bgra + 4 * x;
        y[x] = static_cast<std::uint8_t>((wb * p[0] + wg * p[1] + wr * p[2] + (16 << shift) + half) >> shift);
    }
}

std::uint8_t chromaOf(int weightB, int weightG, int weightR, int sumB, int sumG, int sumR)
{
    return static_cast<std::uint8_t>((weightB * sumB + weightG * sumG + weightR * sumR + chromaRound) >> (shift + 2));
}

// Chroma of one row pair; `below` is `above` again for an odd last row, and an odd last column counts twice.
void chromaRow(
    const Forward& f, const std::uint8_t* above, const std::uint8_t* below, std::uint8_t* u, std::uint8_t* v, int width)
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
        const int sb = 2 * (a[0] + b[0]);
        const int sg = 2 * (a[1] + b[1]);
        const int sr = 2 * (a[2] + b[2]);
        u[pairs] = chromaOf(ub, ug, ur, sb, sg, sr);
        v[pairs] = chromaOf(vb, vg, vr, sb, sg, sr);
    }
}

} // namespace

void toYuv420(const QImage& picture, const Yuv420Planes& into, int bands)
{
    static const Forward f;
    const int width = picture.width();
    const int height = picture.height();
    const auto rows = [&](int first, int last) {
        for (int row = first; row < last; row += 2) {
            const std::uint8_t* above = picture.constScanLine(row);
            const std::uint8_t* below = row + 1 < height ? picture.constScanLine(row + 1) : above;
            lumaRow(f, above, into.data[0] + static_cast<std::ptrdiff_t>(row) * into.stride[0], width);
            if (row + 1 < height)
                lumaRow(f, below, into.data[0] + static_cast<std::ptrdiff_t>(row + 1) * into.stride[0], width);
            const std::ptrdiff_t chroma = row / 2;
            chromaRow(
                f, above, below, into.data[1] + chroma * into.stride[1], into.data[2] + chroma * into.stride[2], width);
        }
    };
    inRowBands(height, bands, 2, rows);
}

} // namespace kestrava::media
