/*
 * Scales an image bilinearly into the parts of a canvas that a region covers, using integer
 * weights in 128ths. Taps finds the source pixels and weights for the output columns and lines
 * once, before any row is blended. Each output row then comes from two source rows, blended
 * vertically into 16-bit channels and then horizontally into bytes, or from one function that does
 * both. The row functions are passed in as a set, chosen by what the processor supports.
 */
#include "base/ProcessorFeatures.h"
#include "render/BilinearRows.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kestrava::paint {

namespace {

// At 128 a vertical blend peaks at 255 * 128 = 32640, which fits 16 bits, and the horizontal sum
// stays far below the 32-bit limit.
constexpr int one = 128;

bool is32Bit(const QImage& image)
{
    const QImage::Format format = image.format();
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied
        || format == QImage::Format_ARGB32;
}

// Where each of `count` output pixels from `start` samples a source side of `extent` pixels stretched over
// [offset, offset + length): the first of its two source pixels, and the second's weight.
struct Taps {
    std::vector<std::int32_t> first;
    std::vector<std::int32_t> weight;

    Taps(int start, int count, double offset, double length, int extent)
        : first(static_cast<size_t>(count))
        , weight(static_cast<size_t>(count))
    {
        const double step = extent / length;
        for (int i = 0; i < count; ++i) {
            // The halves align pixel centres. With 100 source pixels stretched over 200 from
            // offset 0, output pixel 1 samples at 1.5 * 0.5 - 0.5 = 0.25, which is 32 steps: pixel
            // 0 with weight 96 and pixel 1 with weight 32.
            const double at = (start + i + 0.5 - offset) * step - 0.5;
            const double steps = std::floor(at * one);
            int pixel = 0;
            int share = 0;
            // Samples before the first pixel's centre keep pixel 0 alone, and those from the last
            // pixel's centre on keep the last alone. The limit is applied as a double, so a
            // distant sample cannot overflow the int.
            if (steps > 0) {
                pixel = static_cast<int>(std::min(std::floor(steps / one), double(extent - 1)));
                share = pixel == extent - 1 ? 0 : static_cast<int>(steps - double(pixel) * one);
            }
            first[size_t(i)] = pixel;
            weight[size_t(i)] = share;
        }
    }
};

void portableVertical(
    const std::uint8_t* top, const std::uint8_t* bottom, int weight, std::uint16_t* blended, int pixels)
{
    for (int i = 0; i < 4 * pixels; ++i)
        blended[i] = static_cast<std::uint16_t>(top[i] * (one - weight) + bottom[i] * weight);
}

void portableHorizontal(const std::uint16_t* blended, const std::int32_t* first, const std::uint32_t* weights,
    std::uint8_t* out, int pixels)
{
    for (int i = 0; i < pixels; ++i) {
        const std::uint16_t* left = blended + 4 * first[i];
        const std::uint32_t a = weights[i] & 0xffff;
        const std::uint32_t b = weights[i] >> 16;
        // Both passes scale by 128, hence the division by 128 * 128; adding half of that first
        // rounds to nearest. Channels 0 and 255 at equal weights give 127.5, stored as 128.
        for (int c = 0; c < 4; ++c)
            out[4 * i + c] = static_cast<std::uint8_t>((left[c] * a + left[4 + c] * b + one * one / 2) / (one * one));
    }
}

} // namespace

BilinearRows portableBilinearRows()
{
    return {portableVertical, portableHorizontal};
}

std::vector<NamedBilinearRows> runnableBilinearRows()
{
    // Order matters: fastestBilinearRows() takes the last entry. The AVX-512 set also carries the
    // AVX2 loops, so it is considered only after the AVX2 test has passed.
    std::vector<NamedBilinearRows> runnable{{"portable", portableBilinearRows()}};
#if defined(__x86_64__) || defined(__i386__)
    if (!__builtin_cpu_supports("avx2"))
        return runnable;
    const BilinearRows avx2{avx2VerticalBlend, avx2HorizontalBlend};
    runnable.push_back({"AVX2", avx2});
    if (runsAvx512())
        runnable.push_back({"AVX-512", {avx2.vertical, avx2.horizontal, avx512RowBlend}});
#endif
    return runnable;
}

BilinearRows fastestBilinearRows()
{
    static const BilinearRows chosen = runnableBilinearRows().back().rows;
    return chosen;
}

bool scalesBilinear(const QImage& source, const QImage& canvas)
{
    // The portable rows are slower than a painter.
    return fastestBilinearRows().horizontal != portableHorizontal && is32Bit(source) && is32Bit(canvas)
        && !source.hasAlphaChannel();
}

void scaleBilinear(const QImage& source, const QRectF& target, const QRegion& area, QImage& canvas)
{
    scaleBilinear(source, target, area, canvas, fastestBilinearRows());
}

void scaleBilinear(
    const QImage& source, const QRectF& target, const QRegion& area, QImage& canvas, const BilinearRows& rows)
{
    const QRegion inside = area & canvas.rect();
    // Written as a negated test so that a NaN size is refused too; Taps divides by these lengths.
    if (inside.isEmpty() || source.isNull() || !(target.width() > 0 && target.height() > 0))
        return;
    const int width = source.width();
    const int height = source.height();
    const QRect bounds = inside.boundingRect();
    const Taps columns(bounds.left(), bounds.width(), target.x(), target.width(), width);
    const Taps lines(bounds.top(), bounds.height(), target.y(), target.height(), height);
    std::vector<std::uint32_t> weights(columns.weight.size());
    // Packs both weights into one number, the first pixel's in the low half: a second weight of 32
    // gives 96 | 32 << 16.
    std::transform(columns.weight.begin(), columns.weight.end(), weights.begin(),
        [](std::int32_t w) { return static_cast<std::uint32_t>(one - w) | static_cast<std::uint32_t>(w) << 16; });
    // One pixel more than the source, the last repeated, for the right edge's zero-weight neighbour.
    std::vector<std::uint16_t> blended(rows.row ? 0 : 4 * (static_cast<size_t>(width) + 1));
    for (const QRect& part : inside) {
        const auto column = static_cast<size_t>(part.left() - bounds.left());
        // first never decreases along a row, so its two ends bound the source columns this part
        // needs, and the vertical pass skips the rest.
        const int from = columns.first[column];
        const int to = std::min(columns.first[column + size_t(part.width()) - 1] + 1, width - 1);
        for (int y = part.top(); y <= part.bottom(); ++y) {
            const auto line = static_cast<size_t>(y - bounds.top());
            const int top = lines.first[line];
            const std::uint8_t* above = source.constScanLine(top);
            // On the last source row the row below is that row itself, which keeps the read inside
            // the image.
            const std::uint8_t* below = source.constScanLine(std::min(top + 1, height - 1));
            if (rows.row) {
                rows.row(above, below, width, lines.weight[line], columns.first.data() + column,
                    weights.data() + column, canvas.scanLine(y) + 4 * part.left(), part.width());
                continue;
            }
            // The blended row keeps source positions, so first can index it unchanged even when
            // blending starts at a later column.
            rows.vertical(
                above + 4 * from, below + 4 * from, lines.weight[line], blended.data() + 4 * from, to - from + 1);
            if (to == width - 1)
                std::copy_n(blended.data() + 4 * to, 4, blended.data() + 4 * width);
            rows.horizontal(blended.data(), columns.first.data() + column, weights.data() + column,
                canvas.scanLine(y) + 4 * part.left(), part.width());
        }
    }
}

} // namespace kestrava::paint
