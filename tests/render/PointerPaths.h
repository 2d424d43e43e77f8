#pragma once

#include "model/InteractionEvent.h"

#include <cmath>
#include <vector>

namespace kestrava {

inline InteractionEvent sample(double t, QPointF p, bool clicked = false) { return {t, p, clicked, std::nullopt}; }

// A wavy pointer path sampled every 90 ms with clicks at samples 10, 11 and 25.
inline std::vector<InteractionEvent> wavyPath()
{
    std::vector<InteractionEvent> events;
    for (int i = 0; i < 40; ++i)
        events.push_back(sample(i * 0.09, {200 + i * 25.0, 300 + 60 * std::sin(i * 0.7)}, i == 10 || i == 11 || i == 25));
    return events;
}

} // namespace kestrava
