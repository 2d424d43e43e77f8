#include "platform/media/PcmBuffer.h"

#include <algorithm>

namespace kestrava {

void PcmBuffer::fitTo(int64_t count)
{
    samples.resize(static_cast<size_t>(std::max<int64_t>(count, 0) * channels), 0.0f);
}

void PcmBuffer::append(const PcmBuffer& more)
{
    samples.insert(samples.end(), more.samples.begin(), more.samples.end());
}

} // namespace kestrava
