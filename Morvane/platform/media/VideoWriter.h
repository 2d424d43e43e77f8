#pragma once

#include "platform/media/VideoEncoderSettings.h"

#include <QImage>
#include <QString>

#include <memory>

namespace kestrava {

namespace media {
class VideoEncoder;
}

// Writes an MP4 movie of H.264 pictures with the index at the front. The file appears at its destination
// only when finish() succeeds; a writer dropped before leaves nothing behind. Not thread-safe.
class VideoWriter {
public:
    // Throws MediaError when the settings cannot be encoded or the file cannot be made.
    VideoWriter(const QString& destination, const VideoEncoderSettings& settings);
    ~VideoWriter();
    VideoWriter(const VideoWriter&) = delete;
    VideoWriter& operator=(const VideoWriter&) = delete;

    // Appends the next picture, shown from frame `index` / frameRate on; indexes must increase. The image must
    // have the settings' size; 32-bit B, G, R, A images are read without a copy.
    void append(const QImage& picture, int64_t index);
    // Ends the movie at frame `endIndex` (the time the last picture stops showing). Throws MediaError.
    void finish(int64_t endIndex);

private:
    std::unique_ptr<media::VideoEncoder> encoder_;
};

} // namespace kestrava
