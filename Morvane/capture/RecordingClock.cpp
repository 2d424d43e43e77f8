#include "capture/RecordingClock.h"

namespace kestrava {

double RecordingClock::now() const
{
    return resumedAt_ ? accumulated_ + (host_.now() - *resumedAt_) : accumulated_;
}

void RecordingClock::resume()
{
    if (!resumedAt_)
        resumedAt_ = host_.now();
}

void RecordingClock::pause()
{
    accumulated_ = now();
    resumedAt_.reset();
}

} // namespace kestrava
