#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

namespace kestrava {

// Writes an animated GIF that loops for ever, every frame shown for the same delay. Frames go to the file as
// they come: each one only the rectangle of pixels that changed since the frames before, the unchanged pixels
// in it transparent, with the palette of an earlier frame while that palette still fits. The file appears at
// its destination only when finish() succeeds; a writer dropped before leaves nothing behind. Not thread-safe.
class GifWriter {
public:
    // `delay` in hundredths of a second (1 to 65,535). Throws GifError (cannotCreate).
    GifWriter(const QString& destination, QSize size, int delay);
    ~GifWriter();
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;

    // The delay for a frame rate: 100 / fps rounded to the nearest hundredth, halves up, at least 1.
    static int delayFor(double fps);

    // The picture as append() reads it without a copy; may run on any thread.
    static QImage prepared(const QImage& picture);

    // Appends the next opaque picture, of the writer's size, reduced to at most 256 colours with dithering.
    // Throws GifError (badFrame, writeFailed).
    void append(const QImage& picture);
    // Writes the trailer, flushes to disk and moves the file into place. Throws GifError (writeFailed).
    void finish();

private:
    struct Output;
    std::unique_ptr<Output> output_;
    QSize size_;
    int delay_;
};

} // namespace kestrava
