#include "MediaFixtures.h"

#include "platform/media/VideoWriter.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace kestrava::test {

QImage indexedPicture(int index, QSize size)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&picture);
    const double bar = size.height() / 8.0;
    for (int bit = 0; bit < 8; ++bit) {
        const QColor colour = (index >> bit) & 1 ? Qt::white : Qt::black;
        painter.fillRect(QRectF(0, bit * bar, size.width(), bar), colour);
    }
    return picture;
}

int pictureIndex(const QImage& picture)
{
    int index = 0;
    const double bar = picture.height() / 8.0;
    for (int bit = 0; bit < 8; ++bit) {
        const QRgb pixel = picture.pixel(picture.width() / 2, static_cast<int>((bit + 0.5) * bar));
        if (qGray(pixel) > 128)
            index |= 1 << bit;
    }
    return index;
}

void writeIndexedMovie(const QString& path, int frames, int fps, QSize size)
{
    writeMovie(path, frames, fps, size, [size](int i) { return indexedPicture(i, size); });
}

void writeMovie(
    const QString& path, int frames, int fps, QSize size, const std::function<QImage(int)>& picture, int64_t bitRate)
{
    VideoEncoderSettings settings;
    settings.width = size.width();
    settings.height = size.height();
    settings.frameRate = fps;
    settings.averageBitRate = bitRate > 0 ? bitRate : int64_t{size.width()} * size.height() * fps / 4;
    settings.maxKeyFrameInterval = 2 * fps;
    VideoWriter writer(path, settings);
    for (int i = 0; i < frames; ++i)
        writer.append(picture(i), i);
    writer.finish(frames);
}

PcmBuffer tone(double seconds, double frequency, float amplitude, int sampleRate, int channels)
{
    PcmBuffer sound{sampleRate, channels, {}};
    const auto frames = static_cast<int64_t>(std::llround(seconds * sampleRate));
    sound.samples.reserve(static_cast<size_t>(frames * channels));
    for (int64_t i = 0; i < frames; ++i) {
        const auto value = static_cast<float>(
            amplitude * std::sin(2 * std::numbers::pi * frequency * static_cast<double>(i) / sampleRate));
        for (int c = 0; c < channels; ++c)
            sound.samples.push_back(value);
    }
    return sound;
}

double measuredFrequency(const PcmBuffer& sound)
{
    // Rising crossings with a little hysteresis, so coding noise near zero adds none.
    constexpr float band = 0.02f;
    int64_t first = -1;
    int64_t last = -1;
    int crossings = 0;
    bool below = false;
    for (int64_t i = 0; i < sound.frames(); ++i) {
        const float value = sound.sample(i, 0);
        if (value < -band) {
            below = true;
        } else if (below && value >= 0) {
            below = false;
            if (first < 0)
                first = i;
            else
                ++crossings;
            last = i;
        }
    }
    if (crossings == 0)
        return 0;
    return crossings * static_cast<double>(sound.sampleRate) / static_cast<double>(last - first);
}

double rms(const PcmBuffer& sound)
{
    double sum = 0;
    for (int64_t i = 0; i < sound.frames(); ++i)
        sum += static_cast<double>(sound.sample(i, 0)) * sound.sample(i, 0);
    return sound.frames() > 0 ? std::sqrt(sum / static_cast<double>(sound.frames())) : 0.0;
}

} // namespace kestrava::test
