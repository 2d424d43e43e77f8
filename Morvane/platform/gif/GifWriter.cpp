#include "platform/gif/GifWriter.h"

#include "platform/gif/GifError.h"

#include <QSaveFile>

#include <gif_lib.h>
#include <libimagequant.h>

#include <algorithm>
#include <cmath>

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
struct GifFileClose {
    void operator()(GifFileType* gif) const { EGifCloseFile(gif, nullptr); }
};

using LiqAttr = std::unique_ptr<liq_attr, LiqAttrDelete>;
using LiqImage = std::unique_ptr<liq_image, LiqImageDelete>;
using LiqResult = std::unique_ptr<liq_result, LiqResultDelete>;
using GifMap = std::unique_ptr<ColorMapObject, GifMapDelete>;
using GifFile = std::unique_ptr<GifFileType, GifFileClose>;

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

} // namespace

struct GifWriter::Output {
    QSaveFile file;
    GifFile gif;
};

GifWriter::GifWriter(const QString& destination, QSize size, int delay)
    : output_(std::make_unique<Output>())
    , size_(size)
    , delay_(delay)
{
    if (size.width() < 1 || size.height() < 1 || size.width() > 65535 || size.height() > 65535 || delay < 1
        || delay > 65535)
        throw GifError(GifError::Kind::cannotCreate, "a GIF needs a size and a delay from 1 to 65,535");
    output_->file.setFileName(destination);
    if (!output_->file.open(QIODevice::WriteOnly))
        throw GifError(GifError::Kind::cannotCreate, output_->file.errorString().toStdString());
    int error = 0;
    output_->gif.reset(EGifOpen(&output_->file, writeBytes, &error));
    if (!output_->gif)
        throw GifError(GifError::Kind::cannotCreate, gifText(error));
    GifFileType* gif = output_->gif.get();
    EGifSetGifVersion(gif, true);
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
        output_->gif.reset();
        output_->file.cancelWriting();
    }
}

int GifWriter::delayFor(double fps)
{
    if (!(fps > 0))
        return 1;
    return std::clamp(static_cast<int>(std::floor(100 / fps + 0.5)), 1, 65535);
}

GifFrame GifWriter::quantise(const QImage& picture)
{
    if (picture.isNull())
        throw GifError(GifError::Kind::badFrame, "empty picture");
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    if (rgba.isNull())
        throw GifError(GifError::Kind::badFrame, "out of memory");
    const int width = rgba.width();
    const int height = rgba.height();
    // libimagequant reads rows back to back; a padded row needs a compact copy.
    std::vector<std::uint8_t> compact;
    const void* pixels = rgba.constBits();
    if (rgba.bytesPerLine() != width * 4) {
        compact.resize(static_cast<size_t>(width) * height * 4);
        for (int y = 0; y < height; ++y)
            std::copy_n(rgba.constScanLine(y), width * 4, compact.data() + static_cast<size_t>(y) * width * 4);
        pixels = compact.data();
    }
    LiqAttr attr(liq_attr_create());
    if (!attr)
        throw GifError(GifError::Kind::badFrame, "out of memory");
    LiqImage image(liq_image_create_rgba(attr.get(), pixels, width, height, 0));
    if (!image)
        throw GifError(GifError::Kind::badFrame, "cannot read the picture");
    liq_result* quantised = nullptr;
    if (liq_image_quantize(image.get(), attr.get(), &quantised) != LIQ_OK || !quantised)
        throw GifError(GifError::Kind::badFrame, "cannot choose a palette");
    LiqResult result(quantised);
    liq_set_dithering_level(result.get(), 1.0f);
    GifFrame frame;
    frame.size = {width, height};
    frame.pixels.resize(static_cast<size_t>(width) * height);
    if (liq_write_remapped_image(result.get(), image.get(), frame.pixels.data(), frame.pixels.size()) != LIQ_OK)
        throw GifError(GifError::Kind::badFrame, "cannot map the picture to its palette");
    const liq_palette* palette = liq_get_palette(result.get());
    if (!palette || palette->count < 1)
        throw GifError(GifError::Kind::badFrame, "empty palette");
    for (unsigned i = 0; i < palette->count; ++i)
        frame.palette.push_back({palette->entries[i].r, palette->entries[i].g, palette->entries[i].b});
    return frame;
}

void GifWriter::append(const GifFrame& frame)
{
    if (!output_ || !output_->gif)
        throw GifError(GifError::Kind::writeFailed, "the GIF is finished");
    if (frame.size != size_ || frame.pixels.size() != static_cast<size_t>(size_.width()) * size_.height()
        || frame.palette.empty() || frame.palette.size() > 256)
        throw GifError(GifError::Kind::writeFailed, "a frame does not match the GIF");
    GifFileType* gif = output_->gif.get();
    const int bits = std::max(1, GifBitSize(static_cast<int>(frame.palette.size())));
    std::vector<GifColorType> colours(size_t{1} << bits, GifColorType{0, 0, 0});
    for (size_t i = 0; i < frame.palette.size(); ++i)
        colours[i] = {frame.palette[i][0], frame.palette[i][1], frame.palette[i][2]};
    GifMap map(GifMakeMapObject(static_cast<int>(colours.size()), colours.data()));
    if (!map)
        throw GifError(GifError::Kind::writeFailed, "out of memory");

    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = delay_;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_ERROR
        || EGifPutImageDesc(gif, 0, 0, size_.width(), size_.height(), false, map.get()) == GIF_ERROR)
        throw GifError(GifError::Kind::writeFailed, gifText(gif->Error));
    for (int y = 0; y < size_.height(); ++y) {
        auto* row = const_cast<GifPixelType*>(frame.pixels.data() + static_cast<size_t>(y) * size_.width());
        if (EGifPutLine(gif, row, size_.width()) == GIF_ERROR)
            throw GifError(GifError::Kind::writeFailed, gifText(gif->Error));
    }
}

void GifWriter::finish()
{
    if (!output_ || !output_->gif)
        throw GifError(GifError::Kind::writeFailed, "the GIF is finished");
    int error = 0;
    const int closed = EGifCloseFile(output_->gif.release(), &error);
    if (closed == GIF_ERROR)
        throw GifError(GifError::Kind::writeFailed, gifText(error));
    if (!output_->file.commit())
        throw GifError(GifError::Kind::writeFailed, output_->file.errorString().toStdString());
    output_.reset();
}

} // namespace kestrava
