#pragma once

#include "model/ExportSettings.h"
#include "platform/media/VideoWriter.h"

#include <QSize>
#include <QString>

#include <chrono>
#include <vector>

namespace kestrava::bench {

// x264's encode at its best on this machine's cores, whatever count the exporter chose for itself.
constexpr int plainEncodeThreads = 16;

// Seconds to encode `frames` frames of `canvas` size at `fps` with the export's H.264 settings on `threads`
// threads, cycling through `pictures`, which are converted before the clock starts: the encoder's own limit on
// this machine.
inline double plainEncodeSeconds(const std::vector<VideoPicture>& pictures, QSize canvas, int fps, int frames,
    const QString& to, int threads = plainEncodeThreads)
{
    ExportSettings settings;
    settings.fps = fps;
    const H264Settings h264 = settings.videoSettings(canvas);
    const VideoEncoderSettings encoding{h264.width, h264.height, fps, h264.averageBitRate,
        static_cast<int>(h264.maxKeyFrameInterval), false, false, threads};
    const auto start = std::chrono::steady_clock::now();
    VideoWriter writer(to, encoding);
    for (int i = 0; i < frames; ++i)
        writer.append(pictures[static_cast<size_t>(i) % pictures.size()], i);
    writer.finish(frames);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace kestrava::bench
