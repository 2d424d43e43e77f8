#include "platform/ocr/MaskDots.h"

#include <algorithm>
#include <vector>

namespace kestrava::ocr {
namespace {

constexpr int inkBelow = 128;
constexpr int minDotPixels = 3;
// A disc fills π/4 of its box; letters with a counter or an opening fill far less.
constexpr double minFill = 0.68;
constexpr double maxAspect = 1.45;
// Full stops and the dots over i and j are small beside their word; masking dots are not.
constexpr double minHeightShare = 0.4;
// Masking dots of one field are all of one size.
constexpr double maxSizeSpread = 1.4;

} // namespace

bool holdsMaskDots(const QImage& plane, const QRect& box)
{
    const QRect area = box.intersected(plane.rect());
    if (area.isEmpty())
        return false;
    const int width = area.width();
    const int height = area.height();
    std::vector<char> seen(static_cast<size_t>(width) * height, 0);
    const auto ink = [&](int x, int y) { return plane.constScanLine(area.y() + y)[area.x() + x] < inkBelow; };
    std::vector<QPoint> stack;
    std::vector<int> dots; // heights of the dots found
    for (int y0 = 0; y0 < height; ++y0) {
        for (int x0 = 0; x0 < width; ++x0) {
            if (seen[y0 * width + x0] || !ink(x0, y0))
                continue;
            // Flood one component of ink, 4-connected.
            int count = 0;
            int left = x0, right = x0, top = y0, bottom = y0;
            seen[y0 * width + x0] = 1;
            stack.assign(1, QPoint(x0, y0));
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                ++count;
                left = std::min(left, p.x());
                right = std::max(right, p.x());
                top = std::min(top, p.y());
                bottom = std::max(bottom, p.y());
                for (const QPoint next : {QPoint(p.x() + 1, p.y()), QPoint(p.x() - 1, p.y()), QPoint(p.x(), p.y() + 1),
                         QPoint(p.x(), p.y() - 1)}) {
                    if (next.x() < 0 || next.y() < 0 || next.x() >= width || next.y() >= height)
                        continue;
                    char& mark = seen[next.y() * width + next.x()];
                    if (!mark && ink(next.x(), next.y())) {
                        mark = 1;
                        stack.push_back(next);
                    }
                }
            }
            const int w = right - left + 1;
            const int h = bottom - top + 1;
            if (w < minDotPixels || h < minDotPixels)
                continue;
            const double aspect = double(std::max(w, h)) / std::min(w, h);
            const double fill = double(count) / (double(w) * h);
            if (aspect > maxAspect || fill < minFill || h < minHeightShare * height)
                return false;
            dots.push_back(h);
        }
    }
    if (dots.empty())
        return false;
    const auto [smallest, largest] = std::minmax_element(dots.begin(), dots.end());
    return *largest <= *smallest * maxSizeSpread;
}

} // namespace kestrava::ocr
