#include "platform/ocr/TextContrast.h"

#include <algorithm>
#include <array>

namespace kestrava::ocr {
namespace {

// Neighbourhood radius of the background estimate, in pixels of the half-size picture.
constexpr int backgroundRadius = 10;
// How strongly a difference from the background darkens the ink.
constexpr int inkGain = 2;

// Median of the (2r + 1)² neighbourhood of every pixel, clipped at the borders, by a
// sliding histogram along each row.
QImage medianFiltered(const QImage& gray, int r)
{
    const int width = gray.width();
    const int height = gray.height();
    QImage out(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y) {
        const int top = std::max(0, y - r);
        const int bottom = std::min(height - 1, y + r);
        std::array<int, 256> histogram{};
        int count = 0;
        int median = 0;
        int below = 0; // values in the window smaller than `median`
        const auto column = [&](int x, int delta) {
            for (int row = top; row <= bottom; ++row) {
                const int value = gray.constScanLine(row)[x];
                histogram[value] += delta;
                count += delta;
                if (value < median)
                    below += delta;
            }
        };
        for (int x = 0; x <= std::min(width - 1, r); ++x)
            column(x, 1);
        uchar* line = out.scanLine(y);
        for (int x = 0; x < width; ++x) {
            if (x > 0) {
                if (x + r < width)
                    column(x + r, 1);
                if (x - r - 1 >= 0)
                    column(x - r - 1, -1);
            }
            const int middle = (count - 1) / 2;
            while (below > middle) {
                --median;
                below -= histogram[median];
            }
            while (below + histogram[median] <= middle) {
                below += histogram[median];
                ++median;
            }
            line[x] = static_cast<uchar>(median);
        }
    }
    return out;
}

} // namespace

TextContrast TextContrast::of(const QImage& picture)
{
    const QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
    const int width = gray.width();
    const int height = gray.height();
    const QImage half
        = gray.scaled(std::max(1, width / 2), std::max(1, height / 2), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage background
        = medianFiltered(half, backgroundRadius).scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    TextContrast planes{
        QImage(width, height, QImage::Format_Grayscale8), QImage(width, height, QImage::Format_Grayscale8)};
    for (int y = 0; y < height; ++y) {
        const uchar* value = gray.constScanLine(y);
        const uchar* base = background.constScanLine(y);
        uchar* dark = planes.darker.scanLine(y);
        uchar* light = planes.lighter.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const int difference = (int(value[x]) - int(base[x])) * inkGain;
            dark[x] = static_cast<uchar>(255 - std::clamp(-difference, 0, 255));
            light[x] = static_cast<uchar>(255 - std::clamp(difference, 0, 255));
        }
    }
    return planes;
}

} // namespace kestrava::ocr
