#pragma once

#include <cstdint>

namespace kestrava {

// How the picture of a movie is encoded: H.264, High profile at an automatic level, BT.709 colour.
struct VideoEncoderSettings {
    int width = 0;
    int height = 0;
    int frameRate = 30; // frames per second; presentation times are frame / frameRate
    int64_t averageBitRate = 0; // bits per second
    int maxKeyFrameInterval = 60; // frames
    bool allowFrameReordering = false; // B-frames
    // Pictures come from a live capture: a fast preset, so that the encoder keeps up with them.
    bool live = false;
    // Encoder threads; 0 leaves the count to the writer.
    int threads = 0;

    friend bool operator==(const VideoEncoderSettings&, const VideoEncoderSettings&) = default;
};

} // namespace kestrava
