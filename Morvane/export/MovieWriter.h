#pragma once

#include "export/MovieJob.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <stop_token>

namespace kestrava {

// The frames of one export: how many, at which rate, and the pixel size.
struct FramePlan {
    // Frames per second drawn: the asked rate, at most 20 for a GIF.
    std::int64_t fps = 0;
    std::int64_t count = 0;
    int width = 0;
    int height = 0;

    // Frame i shows time i / fps. The size is the canvas's in whole pixels, made even for H.264. Throws ExportError
    // (cannotStart) for a frame rate below 1 or above the time-scale range, a duration that is not a number, or a frame
    // size out of range.
    static FramePlan of(const MovieJob& job);
    double time(std::int64_t index) const { return static_cast<double>(index) / static_cast<double>(fps); }
};

// Draws and encodes the frames of a movie: the recorded pictures are decoded on the calling thread, several
// frames are drawn at once on all cores, and one writer takes them in order (H.264 in MP4, or an animated GIF).
class MovieWriter {
public:
    using Progress = std::function<void(double)>;

    // The share of the progress that drawing and encoding the pictures take when a sound track is joined to them
    // afterwards; without one they take it all.
    static constexpr double picturesShare = 0.97;

    MovieWriter() = delete;

    // Writes the finished file at `to`, which must not exist yet; with a sound track the picture is written to
    // a scratch file first and joined with the sound into `to`. `progress` is called from a worker thread with
    // the fraction done. Throws ExportError, MediaError, Cancelled.
    static void encode(const MovieJob& job, const QString& to, const Progress& progress, const std::stop_token& token);

    // Threads that draw frames at once.
    static int drawingThreads();
};

} // namespace kestrava
