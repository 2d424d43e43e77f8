#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

struct GifFileType;

namespace kestrava {

// One picture reduced to at most 256 colours: row-major palette indexes and the palette as R, G, B bytes.
struct GifFrame {
    QSize size;
    std::vector<std::uint8_t> pixels;
    std::vector<std::array<std::uint8_t, 3>> palette;
};

// Writes an animated GIF that loops for ever, every frame shown for the same delay. Frames go to the file as
// they come. The file appears at its destination only when finish() succeeds; a writer dropped before leaves
// nothing behind. Not thread-safe; quantise() may run on any thread.
class GifWriter {
public:
    // `delay` in hundredths of a second (1 to 65,535). Throws GifError (cannotCreate).
    GifWriter(const QString& destination, QSize size, int delay);
    ~GifWriter();
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;

    // The delay for a frame rate: 100 / fps rounded to the nearest hundredth, halves up, at least 1.
    static int delayFor(double fps);

    // Reduces an opaque picture to a palette with dithering. Thread-safe. Throws GifError (badFrame).
    static GifFrame quantise(const QImage& picture);

    // Appends the next frame; it must have the writer's size. Throws GifError (writeFailed).
    void append(const GifFrame& frame);
    // Writes the trailer, flushes to disk and moves the file into place. Throws GifError (writeFailed).
    void finish();

private:
    struct Output;
    std::unique_ptr<Output> output_;
    QSize size_;
    int delay_;
};

} // namespace kestrava
