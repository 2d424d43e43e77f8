#pragma once

#include <cstdint>

namespace kestrava {

// Settings of the H.264 picture track of an exported movie.
struct H264Settings {
    enum class Profile { high };
    enum class Colour { bt709 };

    int width = 0;
    int height = 0;
    // Bits per second.
    std::int64_t averageBitRate = 0;
    std::int64_t expectedFrameRate = 0;
    // At most this many frames between key frames.
    std::int64_t maxKeyFrameInterval = 0;
    // False: no B-frames.
    bool allowFrameReordering = false;
    // High profile, level chosen by the encoder.
    Profile profile = Profile::high;
    // Primaries, transfer function and matrix.
    Colour colour = Colour::bt709;

    bool operator==(const H264Settings&) const = default;
};

} // namespace kestrava
