#pragma once

#include "platform/media/PcmBuffer.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>

namespace kestrava::test {

// A picture whose content encodes `index` (0 to 255) as eight black or white bars.
QImage indexedPicture(int index, QSize size);
// The index encoded by indexedPicture(), read back from a decoded picture of any size.
int pictureIndex(const QImage& picture);

// Writes an H.264 MP4 of `frames` indexed pictures at `fps`.
void writeIndexedMovie(const QString& path, int frames, int fps = 30, QSize size = {320, 240});
// Writes an H.264 MP4 whose frame i is `picture(i)`; a bit rate of 0 means a quarter bit per pixel.
void writeMovie(const QString& path, int frames, int fps, QSize size, const std::function<QImage(int)>& picture,
    int64_t bitRate = 0);

// A sine tone of `seconds` at `frequency` Hz and `amplitude`, in every channel.
PcmBuffer tone(double seconds, double frequency, float amplitude = 0.5f, int sampleRate = 44100, int channels = 2);

// Frequency of a tone estimated from its rising zero crossings in the first channel.
double measuredFrequency(const PcmBuffer& sound);
// Root mean square of the first channel.
double rms(const PcmBuffer& sound);

} // namespace kestrava::test
