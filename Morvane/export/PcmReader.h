#pragma once

#include "platform/media/AudioReader.h"
#include "platform/media/PcmBuffer.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace kestrava {

// Streams one mono or stereo sound file as 44,100 Hz stereo float samples (a mono file is heard equally
// in both channels), placed from frame `start` of the film on and, with an `end`, silent from that frame on.
class PcmReader {
public:
    static constexpr int rate = 44100;

    // Throws MusicIssue::file() for a file that is not mono or stereo or holds no frames; MediaError when it
    // cannot be opened.
    PcmReader(const QString& path, std::int64_t start, std::optional<std::int64_t> end = std::nullopt);

    std::int64_t start() const { return start_; }
    bool finished() const { return finished_; }

    // Up to `frames` frames; an empty buffer when `frames` is below 1, the reader is finished, or no frame
    // came. Throws MediaError on reading failures.
    PcmBuffer read(std::int64_t frames);

private:
    std::unique_ptr<AudioReader> file_;
    std::int64_t start_;
    // Frames still to deliver before the end, when there is one.
    std::optional<std::int64_t> left_;
    bool finished_ = false;
};

} // namespace kestrava
