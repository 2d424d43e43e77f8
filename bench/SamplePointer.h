#pragma once

#include "model/InteractionEvent.h"

#include <cmath>
#include <vector>

namespace kestrava::bench {

// The pointer of the export's sample take: a slow loop over a 1440x810 page, 60 moves a second, a click
// every other second.
inline std::vector<InteractionEvent> samplePointer(double seconds)
{
    std::vector<InteractionEvent> events;
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
        events.push_back(
            {i / 60.0, {700 + 500 * std::sin(i / 90.0), 400 + 200 * std::cos(i / 70.0)}, i % 120 == 0, std::nullopt});
    return events;
}

} // namespace kestrava::bench
