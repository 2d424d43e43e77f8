/*
 * Prepares the pictures that stay the same through a film once (stage, chrome and plates), then
 * draws each frame from them and a live picture, on the GPU when one is available and on the CPU
 * otherwise. The stills are read first, on a worker, and handed to the constructor, which keeps
 * them and uploads them if there is a GPU. Both ways of drawing take the same block of numbers and
 * the same six pictures in the same order. Drawing is const and writes into the image it is given.
 */
#include "render/FilmRenderer.h"

#include "base/Cancelled.h"
#include "base/Worker.h"
#include "model/ExportError.h"
#include "platform/gpu/GpuError.h"
#include "platform/media/FrameReader.h"
#include "render/Backdrop.h"
#include "render/FilmFrame.h"
#include "render/FilmKernel.h"
#include "render/VudovaScene.h"

#include <QPainter>
#include <QtConcurrent/QtConcurrentMap>

#include <cmath>
#include <vector>

namespace kestrava {

namespace {

QImage bitmap(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // QImage reports a failed allocation by being null, not by throwing.
    if (image.isNull())
        throw ExportError::encoder("Insufficient image memory.");
    // A new QImage holds undefined pixels, and painters blend over what is there.
    image.fill(Qt::transparent);
    return image;
}

// An opaque picture's bytes are already premultiplied.
QImage premultiplied(const QImage& image)
{
    // A null picture stays null here, so callers test the result.
    return image.format() == QImage::Format_ARGB32_Premultiplied || image.format() == QImage::Format_RGB32
        ? image
        : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

FilmRenderer::Artwork::Artwork(const VudovaScene& scene, const std::optional<FilmTimeline>& film)
    : size(scene.canvas())
    , window(scene.windowRect())
    , light(scene.settings().frame == BrowserFrame::light)
    , backdrop(scene.backdrop())
    , label(scene.urlLabel())
    , times(film ? film->plateTimes() : std::map<int, double>{})
{
    // Lengths are given for a shorter side of 720: at 1440 the unit is 2 and the bar 64.
    const double unit = std::min(size.width(), size.height()) / 720;
    bar = scene.settings().frame == BrowserFrame::none ? 0 : 32 * unit;
    radius = scene.settings().cornerRadius * unit;
}

QCoro::Task<std::map<int, QImage>> FilmRenderer::stills(
    std::map<int, double> times, Recording recording, std::stop_token token)
{
    if (times.empty())
        co_return std::map<int, QImage>{};
    // The lambda owns the times and the recording, so what readStills refers to outlives its run
    // on the worker.
    auto work = [times = std::move(times), recording = std::move(recording)](std::stop_token stop) {
        return readStills(times, recording.pictureAsset(), stop);
    };
    co_return co_await onWorker(token, std::move(work));
}

std::map<int, QImage> FilmRenderer::readStills(
    const std::map<int, double>& times, const MediaAsset& asset, const std::stop_token& token)
{
    std::map<int, QImage> pictures;
    if (times.empty())
        return pictures;
    FrameReader reader(asset);
    for (const auto& [plate, time] : times) {
        // A stop request is noticed between plates; the pictures read so far are then dropped.
        throwIfCancelled(token);
        // Rounded to the nearest 1/600 s: 1.2345 becomes 741/600 = 1.235.
        auto picture = reader.frame(std::round(time * 600) / 600);
        // A missing picture fails the whole read; left out, its plate would silently show the live
        // picture in draw.
        if (!picture)
            throw ExportError::noVideoTrack();
        pictures[plate] = std::move(*picture);
    }
    return pictures;
}

FilmRenderer::FilmRenderer(const VudovaScene& scene, const std::map<int, QImage>& stills)
{
    m_gpu = FilmGPU::shared().available();
    const QSizeF canvas = scene.canvas();
    // Fractions are cut off before the test below, so a side of 0.6 counts as empty.
    m_size = QSize(int(canvas.width()), int(canvas.height()));
    if (m_size.width() <= 0 || m_size.height() <= 0)
        throw ExportError::encoder("Empty canvas.");

    m_stage = bitmap(m_size);
    {
        // The scope ends the painter before the image is used elsewhere.
        QPainter painter(&m_stage);
        Backdrop::draw(scene.backdrop(), painter, QRectF(QPointF(0, 0), canvas));
    }
    m_chrome = bitmap(m_size);
    {
        QPainter painter(&m_chrome);
        scene.drawChrome(painter);
    }
    for (const auto& [plate, still] : stills) {
        const QImage picture = premultiplied(still);
        if (picture.isNull())
            throw ExportError::encoder("Insufficient image memory.");
        m_plates[plate] = picture;
    }
    // Uploaded once here, so that draw uploads only the live picture.
    if (m_gpu) {
        m_stageTexture = m_gpu->upload(m_stage);
        m_chromeTexture = m_gpu->upload(m_chrome);
        for (const auto& [plate, picture] : m_plates)
            m_plateTextures[plate] = m_gpu->upload(picture);
    }
}

void FilmRenderer::draw(const QImage& live, const VudovaScene& scene, const std::optional<FilmTimeline>& film,
    double time, QImage& into) const
{
    if (!film)
        throw ExportError::encoder("The camera could not prepare the frame.");
    const QImage frame = premultiplied(live);
    if (frame.isNull() || frame.width() < 1 || frame.height() < 1)
        throw ExportError::encoder("Could not read the recorded frame.");
    const std::vector<float> block = FilmFrame(scene, *film, time).uniforms(scene, *film);

    if (m_gpu) {
        const GpuTexture liveTexture = m_gpu->upload(frame);
        const auto plate = [&](int number) {
            const auto found = m_plateTextures.find(number);
            // A plate without a still shows the live picture, which keeps all six inputs filled.
            return found != m_plateTextures.end() ? found->second : liveTexture;
        };
        const std::vector<GpuTexture> inputs{
            liveTexture, plate(1), plate(2), plate(3), m_stageTexture, m_chromeTexture};
        try {
            m_gpu->device().run(m_gpu->kernel(), block, inputs, into);
        } catch (const GpuError& error) {
            if (error.kind() == GpuError::Kind::memory)
                throw ExportError::encoder("Insufficient memory for the camera.");
            throw ExportError::encoder(QString::fromStdString(error.what()));
        }
        return;
    }

    const auto plate = [&](int number) {
        const auto found = m_plates.find(number);
        // These pointers reach into m_plates and the local frame; they stay valid because
        // blockingMap returns only when every band is done.
        return found != m_plates.end() ? &found->second : &frame;
    };
    const FilmKernelInputs inputs{&frame, plate(1), plate(2), plate(3), &m_stage, &m_chrome};
    // Bands of rows, drawn on all cores; the picture is detached from any copy first.
    into.bits();
    // Sixteen rows are two rows of the kernel's 8-pixel tiles, so no tile is split between bands.
    constexpr int band = 16;
    std::vector<int> starts;
    for (int row = 0; row < into.height(); row += band)
        starts.push_back(row);
    // The last band may end past the picture: with 1080 rows it is 1072 to 1088, and the kernel's
    // row loop stops at the target's height.
    QtConcurrent::blockingMap(starts, [&](int row) { filmCameraOnCpu(block, inputs, into, row, row + band); });
}

QImage FilmRenderer::image(const QImage& live, const VudovaScene& scene, const std::optional<FilmTimeline>& film,
    double time, bool includeOverlay) const
{
    QImage out(m_size, QImage::Format_ARGB32_Premultiplied);
    if (out.isNull())
        throw ExportError::encoder("Insufficient memory for the camera.");
    draw(live, scene, film, time, out);
    if (includeOverlay) {
        QPainter painter(&out);
        if (!painter.isActive())
            throw ExportError::encoder("Could not display the camera.");
        // Painted after the camera has drawn, so the overlay lies flat on top of the finished
        // frame.
        scene.drawOverlay(time, painter);
    }
    return out;
}

void FilmRenderer::render(const QImage& live, const VudovaScene& scene, const std::optional<FilmTimeline>& film,
    double time, QImage& target) const
{
    // The target is drawn into directly, with no conversion or scaling, so its format and size
    // must match exactly.
    if (target.format() != QImage::Format_ARGB32_Premultiplied || target.size() != m_size)
        throw ExportError::encoder("The encoder could not attach the camera.");
    draw(live, scene, film, time, target);
}

} // namespace kestrava
