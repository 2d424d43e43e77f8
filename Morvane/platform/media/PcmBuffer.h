#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestrava {

// Interleaved 32-bit float samples at one rate and channel count.
struct PcmBuffer {
    int sampleRate = 44100;
    int channels = 2;
    std::vector<float> samples;

    int64_t frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
    bool empty() const { return samples.empty(); }
    float sample(int64_t frame, int channel) const { return samples[static_cast<size_t>(frame * channels + channel)]; }

    // Pads with silence or cuts the end so that exactly `count` frames remain.
    void fitTo(int64_t count);
    void append(const PcmBuffer& more);
};

} // namespace kestrava
