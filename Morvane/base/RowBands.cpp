/*
 * Splits rows into contiguous bands and runs work on them in parallel, returning when all are
 * done. A single band runs on the calling thread.
 */
#include "base/RowBands.h"

#include <QThread>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <vector>

namespace kestrava {

std::vector<std::pair<int, int>> rowBands(int rows, int bands, int step)
{
    std::vector<std::pair<int, int>> spans;
    if (rows <= 0)
        return spans;
    step = std::max(1, step);
    // Bands are cut in whole steps, and only the last may end off a step: 10 rows, 2 bands and
    // step 4 make 3 units and the spans 0-4 and 4-10.
    const int units = (rows + step - 1) / step;
    bands = std::clamp(bands, 1, units);
    for (int band = 0; band < bands; ++band) {
        const int first = units * band / bands * step;
        const int last = std::min(rows, units * (band + 1) / bands * step);
        if (first < last)
            spans.emplace_back(first, last);
    }
    return spans;
}

void inRowBands(int rows, int bands, int step, const std::function<void(int first, int last)>& work)
{
    const std::vector<std::pair<int, int>> spans = rowBands(rows, bands, step);
    if (spans.size() == 1) {
        work(spans.front().first, spans.front().second);
        return;
    }
    QtConcurrent::blockingMap(spans, [&work](const std::pair<int, int>& span) { work(span.first, span.second); });
}

int bandsForPixels(long long pixels)
{
    constexpr long long pixelsPerBand = 1 << 18;
    // Rounds up, so 1,000,000 pixels ask for 4 bands, capped at the ideal thread count.
    const long long wanted = (pixels + pixelsPerBand - 1) / pixelsPerBand;
    return static_cast<int>(std::clamp<long long>(wanted, 1, std::max(1, QThread::idealThreadCount())));
}

} // namespace kestrava
