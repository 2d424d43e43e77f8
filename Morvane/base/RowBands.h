#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace kestrava {

// Runs `work(first, last)` over the rows [0, rows) cut into at most `bands` bands, each starting on a multiple of
// `step` rows, at once on the global thread pool; the calling thread takes a band too. Returns when every band is
// done. `work` must not throw.
void inRowBands(int rows, int bands, int step, const std::function<void(int first, int last)>& work);

// The bands inRowBands() cuts: [first, last) rows each, in order.
std::vector<std::pair<int, int>> rowBands(int rows, int bands, int step);

// Bands for a picture of this many pixels: about one per quarter million pixels, at most one per core.
int bandsForPixels(long long pixels);

} // namespace kestrava
