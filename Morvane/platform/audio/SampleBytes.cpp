/*
 * Collects input bytes and hands out whole frames: in stereo a frame is 8 bytes, so of 20 waiting
 * bytes 16 become four floats and 4 stay for the next call.
 */
#include "platform/audio/SampleBytes.h"

#include <cstring>

namespace kestrava {

SampleBytes::SampleBytes(int channels)
    : frameBytes_(static_cast<qsizetype>(sizeof(float)) * channels)
{
}

std::vector<float> SampleBytes::take(const QByteArray& bytes)
{
    pending_.append(bytes);
    const qsizetype whole = pending_.size() - pending_.size() % frameBytes_;
    if (whole == 0)
        return {};
    std::vector<float> samples(static_cast<size_t>(whole) / sizeof(float));
    std::memcpy(samples.data(), pending_.constData(), static_cast<size_t>(whole));
    pending_.remove(0, whole);
    return samples;
}

} // namespace kestrava
