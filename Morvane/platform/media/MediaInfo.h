#pragma once

#include "platform/media/MediaTime.h"

#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>

namespace kestrava {

struct VideoStreamInfo {
    QSize size;
    double frameRate = 0; // average frames per second
    int64_t frameCount = 0; // exact number of frames in the stream
    double start = 0; // seconds of the first frame
    double duration = 0; // seconds; the stream ends at start + duration
};

struct AudioStreamInfo {
    int sampleRate = 0;
    int channels = 0;
    int64_t frameCount = 0; // sample frames, one sample per channel each
    double start = 0;
    double duration = 0;
};

// What a media file holds. The first video and the first audio stream are described.
struct MediaInfo {
    double duration = 0;
    int videoStreams = 0;
    int audioStreams = 0;
    std::optional<VideoStreamInfo> video;
    std::optional<AudioStreamInfo> audio;
};

// Reads the file's streams without decoding pictures. Throws MediaError.
MediaInfo probeMedia(const QString& path);

} // namespace kestrava
