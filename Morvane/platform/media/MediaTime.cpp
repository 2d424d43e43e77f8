#include "platform/media/MediaTime.h"

#include <cmath>

namespace kestrava {

MediaTime MediaTime::fromSeconds(double seconds, int32_t scale)
{
    return {static_cast<int64_t>(std::llround(seconds * scale)), scale};
}

} // namespace kestrava
