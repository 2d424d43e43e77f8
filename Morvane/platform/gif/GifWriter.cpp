/*
 * Writes an animated GIF in which each frame after the first stores only the rectangle that
 * changed. append() compares a picture with the colours last written, makes the unchanged pixels
 * transparent, maps the rest to a palette of at most 256 colours and writes the frame with that
 * palette. The picture as written, and the palette with its quality, carry over from one call to
 * the next. finish() closes the GIF and commits the file; a writer dropped before that leaves the
 * destination as it was.
 */
#include "platform/gif/GifWriter.h"

#include "platform/gif/GifError.h"

#include <QSaveFile>

#include <gif_lib.h>
#include <libimagequant.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace kestrava {

namespace {

struct LiqAttrDelete {
    void operator()(liq_attr* attr) const { liq_attr_destroy(attr); }
};
struct LiqImageDelete {
    void operator()(liq_image* image) const { liq_image_destroy(image); }
};
struct LiqResultDelete {
    void operator()(liq_result* result) const { liq_result_destroy(result); }
};
struct GifMapDelete {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
// Drops the error code of closing, which suits abandoned output; finish() closes the file itself
// to get it.
struct GifFileClose {
    void operator()(GifFileType* gif) const { EGifCloseFile(gif, nullptr); }
};

using LiqAttr = std::unique_ptr<liq_attr, LiqAttrDelete>;
using LiqImage = std::unique_ptr<liq_image, LiqImageDelete>;
using LiqResult = std::unique_ptr<liq_result, LiqResultDelete>;
using GifMap = std::unique_ptr<ColorMapObject, GifMapDelete>;
using GifFile = std::unique_ptr<GifFileType, GifFileClose>;

// A pixel whose channels all stay within this of the colour last written for it is left as shown.
constexpr int unchangedWithin = 3;
// A palette is kept while it maps a frame's changed pixels at most this many quality points worse than it
// mapped the frame it was made for.
constexpr int paletteSlack = 4;

// giflib takes a count other than the one asked for as a failed write, so a short write is
// reported as 0.
int writeBytes(GifFileType* gif, const GifByteType* data, int length)
{
    auto* file = static_cast<QSaveFile*>(gif->UserData);
    return file->write(reinterpret_cast<const char*>(data), length) == length ? length : 0;
}

std::string gifText(int code)
{
    const char* text = GifErrorString(code);
    return text ? text : "unknown GIF error";
}

// Compares red, green and blue only: 100 and 103 are near, 100 and 104 are not. Alpha plays no
// part.
bool near(const std::uint8_t* a, const std::uint8_t* b)
{
    return std::abs(a[0] - b[0]) <= unchangedWithin && std::abs(a[1] - b[1]) <= unchangedWithin
        && std::abs(a[2] - b[2]) <= unchangedWithin;
}

// The smallest rectangle holding every pixel of `picture` that differs from `shown`.
QRect changedRect(const QImage& picture, const QImage& shown)
{
    int left = picture.width(), right = -1, top = -1, bottom = -1;
    for (int y = 0; y < picture.height(); ++y) {
        const std::uint8_t* row = picture.constScanLine(y);
        const std::uint8_t* before = shown.constScanLine(y);
        int first = -1, last = -1;
        for (int x = 0; x < picture.width(); ++x)
            if (!near(row + 4 * x, before + 4 * x)) {
                if (first < 0)
                    first = x;
                last = x;
            }
        // A row without changes leaves the bounds alone, so top is the first changed row and
        // bottom the last.
        if (first < 0)
            continue;
        if (top < 0)
            top = y;
        bottom = y;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    // Both corners are inside the rectangle: left 2 and right 5 make it 4 wide. Without any change
    // the result is a null rectangle, which append() replaces.
    return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

// The member order matters: members are destroyed in reverse, so the GIF, whose closing still
// writes through the file, goes before the file.
struct GifWriter::Output {
    QSaveFile file;
    GifFile gif;
    LiqAttr attr;
    // The colour last written for every pixel; null before the first frame.
    QImage shown;
    LiqResult palette;
    int paletteQuality = 0;
};

GifWriter::GifWriter(const QString& destination, QSize size, int delay)
    : output_(std::make_unique<Output>())
    , size_(size)
    , delay_(delay)
{
    // GIF stores width, height and delay in 16 bits each, hence the upper limit.
    if (size.width() < 1 || size.height() < 1 || size.width() > 65535 || size.height() > 65535 || delay < 1
        || delay > 65535)
        throw GifError(GifError::Kind::cannotCreate, "a GIF needs a size and a delay from 1 to 65,535");
    output_->attr.reset(liq_attr_create());
    if (!output_->attr)
        throw GifError(GifError::Kind::cannotCreate, "out of memory");
    output_->file.setFileName(destination);
    // QSaveFile writes to a temporary file and replaces the destination only on commit(), so an
    // exception from here on leaves an existing file untouched.
    if (!output_->file.open(QIODevice::WriteOnly))
        throw GifError(GifError::Kind::cannotCreate, output_->file.errorString().toStdString());
    int error = 0;
    output_->gif.reset(EGifOpen(&output_->file, writeBytes, &error));
    if (!output_->gif)
        throw GifError(GifError::Kind::cannotCreate, gifText(error));
    GifFileType* gif = output_->gif.get();
    // Selects GIF89a, the version that has the extension blocks used for looping, delays and
    // transparency.
    EGifSetGifVersion(gif, true);
    // No global colour map is given, so every frame has to bring its own.
    if (EGifPutScreenDesc(gif, size.width(), size.height(), 8, 0, nullptr) == GIF_ERROR)
        throw GifError(GifError::Kind::cannotCreate, gifText(gif->Error));
    // The application block that makes viewers repeat the animation for ever (loop count 0).
    static const char application[] = "NETSCAPE2.0";
    static const unsigned char loop[] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR
        || EGifPutExtensionBlock(gif, 11, application) == GIF_ERROR
        || EGifPutExtensionBlock(gif, sizeof loop, loop) == GIF_ERROR || EGifPutExtensionTrailer(gif) == GIF_ERROR)
        throw GifError(GifError::Kind::cannotCreate, gifText(gif->Error));
}

GifWriter::~GifWriter()
{
    if (output_) {
        // Closed before the writing is cancelled, as closing writes the end of the GIF through the
        // file. After a successful finish() there is no output left and nothing happens here.
        output_->gif.reset();
        output_->file.cancelWriting();
    }
}

int GifWriter::delayFor(double fps)
{
    // Written as a negation so that NaN is caught along with zero and negative rates.
    if (!(fps > 0))
        return 1;
    // GIF counts delays in hundredths of a second: 30 fps gives 3.33, rounded to 3, and 15 fps
    // gives 6.67, rounded to 7. Very high rates stay at 1.
    return std::clamp(static_cast<int>(std::floor(100 / fps + 0.5)), 1, 65535);
}

// Gives the pixel layout the rest of the code counts on: four bytes each, in the order red, green,
// blue, alpha. A picture already in it is returned without conversion.
QImage GifWriter::prepared(const QImage& picture)
{
    return picture.format() == QImage::Format_RGBA8888 ? picture : picture.convertToFormat(QImage::Format_RGBA8888);
}

void GifWriter::append(const QImage& picture)
{
    if (!output_ || !output_->gif)
        throw GifError(GifError::Kind::writeFailed, "the GIF is finished");
    if (picture.isNull())
        throw GifError(GifError::Kind::badFrame, "empty picture");
    if (picture.size() != size_)
        throw GifError(GifError::Kind::writeFailed, "a frame does not match the GIF");
    const QImage rgba = prepared(picture);
    if (rgba.isNull())
        throw GifError(GifError::Kind::badFrame, "out of memory");
    // libimagequant's OpenMP workers spin between the short remappings of a frame's rectangle, costing more
    // CPU than they save: the frames of this thread are mapped on it alone.
    omp_set_num_threads(1);
    Output& out = *output_;
    const bool first = out.shown.isNull();
    if (first) {
        out.shown = QImage(size_, QImage::Format_RGBA8888);
        if (out.shown.isNull())
            throw GifError(GifError::Kind::badFrame, "out of memory");
    }
    // The first frame covers the whole picture, since there are no earlier colours to compare
    // with.
    QRect area = first ? QRect(QPoint(0, 0), size_) : changedRect(rgba, out.shown);
    if (area.isEmpty())
        area = QRect(0, 0, 1, 1); // nothing changed: one transparent pixel keeps the frame's time

    // The rectangle's changed pixels, opaque; the others transparent, so that they keep what is shown.
    const int width = area.width();
    const int height = area.height();
    // All zero means all transparent; the loop fills in just the pixels to be written. The cast
    // keeps the product from being computed in int.
    std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rgba.constScanLine(area.top() + y) + 4 * area.left();
        std::uint8_t* shownRow = out.shown.scanLine(area.top() + y) + 4 * area.left();
        std::uint8_t* into = pixels.data() + static_cast<size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            if (!first && near(row + 4 * x, shownRow + 4 * x))
                continue;
            std::copy_n(row + 4 * x, 3, into + 4 * x);
            // The picture's own alpha is replaced by 255, so that alpha 0 in this buffer marks
            // exactly the pixels left as shown.
            into[4 * x + 3] = 255;
            // Updated for written pixels only, so slow changes add up until they count: a channel
            // going 100, 102, 104 is left at 102 and written at 104, which is 4 away from the 100
            // still shown.
            std::copy_n(row + 4 * x, 4, shownRow + 4 * x);
        }
    }

    std::vector<std::uint8_t> indexes(static_cast<size_t>(width) * height);
    // libimagequant reads the pixels in place, so the buffer has to outlive the image. Each
    // attempt below makes an image of its own.
    const auto image = [&] {
        LiqImage made(liq_image_create_rgba(out.attr.get(), pixels.data(), width, height, 0));
        if (!made)
            throw GifError(GifError::Kind::badFrame, "cannot read the picture");
        return made;
    };
    bool mapped = false;
    if (out.palette) {
        // The earlier palette is tried first and kept when the frame's colours still fit it.
        const LiqImage frame = image();
        // A palette made at quality 90 is kept down to 86 and replaced at 85. The quality compared
        // with stays that of the frame it was made for, so small losses do not add up over many
        // frames.
        mapped = liq_write_remapped_image(out.palette.get(), frame.get(), indexes.data(), indexes.size()) == LIQ_OK
            && liq_get_remapping_quality(out.palette.get()) >= out.paletteQuality - paletteSlack;
    }
    if (!mapped) {
        const LiqImage frame = image();
        // Every palette holds a transparent colour, for the pixels of later frames that stay as shown.
        liq_image_add_fixed_color(frame.get(), liq_color{0, 0, 0, 0});
        liq_result* quantised = nullptr;
        if (liq_image_quantize(frame.get(), out.attr.get(), &quantised) != LIQ_OK || !quantised)
            throw GifError(GifError::Kind::badFrame, "cannot choose a palette");
        out.palette.reset(quantised);
        liq_set_dithering_level(quantised, 1.0f);
        // Overwrites whatever a rejected attempt with the earlier palette left in the indexes.
        if (liq_write_remapped_image(quantised, frame.get(), indexes.data(), indexes.size()) != LIQ_OK)
            throw GifError(GifError::Kind::badFrame, "cannot map the picture to its palette");
        out.paletteQuality = liq_get_remapping_quality(quantised);
    }
    // Fetched after the remapping, which may still adjust the palette's colours. It belongs to the
    // result held in out.palette.
    const liq_palette* palette = liq_get_palette(out.palette.get());
    if (!palette || palette->count < 1 || palette->count > 256)
        throw GifError(GifError::Kind::badFrame, "empty palette");

    // The pixels left as shown all take the index the first of them was given.
    int transparent = NO_TRANSPARENT_COLOR;
    // A frame can declare one transparent index only, so all these pixels must share it. The first
    // frame has none of them and declares no transparent colour.
    for (size_t i = 0; i < indexes.size(); ++i)
        if (pixels[4 * i + 3] == 0) {
            if (transparent == NO_TRANSPARENT_COLOR)
                transparent = indexes[i];
            indexes[i] = static_cast<std::uint8_t>(transparent);
        }
    // A GIF colour map has a power of two of entries: 5 colours need 3 bits, so 8 entries, the
    // last three black. A single colour still gets 1 bit and two entries.
    const int bits = std::max(1, GifBitSize(static_cast<int>(palette->count)));
    std::vector<GifColorType> colours(size_t{1} << bits, GifColorType{0, 0, 0});
    for (unsigned i = 0; i < palette->count; ++i)
        colours[i] = {palette->entries[i].r, palette->entries[i].g, palette->entries[i].b};
    GifMap map(GifMakeMapObject(static_cast<int>(colours.size()), colours.data()));
    if (!map)
        throw GifError(GifError::Kind::writeFailed, "out of memory");

    GifFileType* gif = out.gif.get();
    GraphicsControlBlock control{};
    // The frame stays in place when the next one is drawn; the transparent pixels of later frames
    // rely on it to show through.
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = delay_;
    control.TransparentColor = transparent;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    // The control block applies to the image that follows it, so it has to be written before the
    // image descriptor.
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_ERROR
        || EGifPutImageDesc(gif, area.left(), area.top(), width, height, false, map.get()) == GIF_ERROR)
        throw GifError(GifError::Kind::writeFailed, gifText(gif->Error));
    // The rows must add up to the width and height just declared; the indexes hold exactly that
    // many.
    for (int y = 0; y < height; ++y) {
        GifPixelType* row = indexes.data() + static_cast<size_t>(y) * width;
        if (EGifPutLine(gif, row, width) == GIF_ERROR)
            throw GifError(GifError::Kind::writeFailed, gifText(gif->Error));
    }
}

void GifWriter::finish()
{
    if (!output_ || !output_->gif)
        throw GifError(GifError::Kind::writeFailed, "the GIF is finished");
    int error = 0;
    // Released first because EGifCloseFile frees the GIF, which the smart pointer would otherwise
    // close a second time.
    const int closed = EGifCloseFile(output_->gif.release(), &error);
    if (closed == GIF_ERROR)
        throw GifError(GifError::Kind::writeFailed, gifText(error));
    // Comes after closing, so that the GIF's last bytes are in the file before it takes the
    // destination's place.
    if (!output_->file.commit())
        throw GifError(GifError::Kind::writeFailed, output_->file.errorString().toStdString());
    // Reached only on success. After a failure the output remains and the destructor cancels the
    // writing; in both cases further calls to append() or finish() throw.
    output_.reset();
}

} // namespace kestrava
