/*
 * Turns one frame into a time offset: at 20 frames a second, 2.0 steps back to 1.95.
 */
#include "shell/FrameStep.h"

#include <algorithm>
#include <cstdint>

namespace kestrava {

double frameStep(double time, int sign, const ExportSettings& settings)
{
    // The floor keeps a zero rate from dividing.
    const std::int64_t rate = std::max<std::int64_t>(settings.effectiveFps(), 1);
    return time + sign * (1.0 / double(rate));
}

} // namespace kestrava
