#include "export/MovieWriter.h"

#include "export/CanvasPool.h"
#include "export/FlatRun.h"
#include "export/FramePipeline.h"
#include "export/FrameSource.h"
#include "export/PageSpan.h"
#include "export/SoundTrack.h"
#include "model/ExportError.h"
#include "model/Scratch.h"
#include "platform/gif/GifError.h"
#include "platform/gif/GifWriter.h"
#include "platform/media/MediaError.h"
#include "platform/media/Remux.h"
#include "platform/media/VideoWriter.h"
#include "render/FilmRenderer.h"

#include <QFile>
#include <QPainter>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <future>
#include <limits>
#include <memory>
#include <type_traits>

namespace kestrava {

namespace {

constexpr int maxSide = 16384;
// The most frames drawn together: the frames of a 15 fps take in a 60 fps film. Longer spans of frames that show
// one picture framed alike are drawn as several runs from the span's first frame.
constexpr std::int64_t longestRun = 4;
// Frames drawn, waiting for the encoder or being handed to it at once; more than this were no faster, as the encoder
// is what the frames wait for. A frame holds its converted picture (3 MB at 1920x1080), or shares its neighbour's; a
// run is drawn only once there is room for a longest one, so that no more than this many are ever held (the sample's
// take exported in the same time as when frames being handed over were not counted, which let 16 pictures be held).
constexpr int framesInFlight = 8;
// Runs drawn at once. Each holds its recorded picture (19 MB for a take at 2880x1620) and a canvas (8 MB at 1920x1080)
// until it is drawn: two keep the encoder fed here (the sample's take exported in 0.91 of three's time at load 20, in
// the same processor time) at 29 MB less than three, and 110 MB less than one for every frame in flight.
constexpr int runsDrawnAtOnce = 2;

// The first frame's overlay drawn aside once, so that the drawing threads find its outlines, shadows and glyphs
// prepared rather than all preparing them at once.
void prepareOverlay(const VudovaScene& scene, QSize size)
{
    QImage aside(size, QImage::Format_ARGB32_Premultiplied);
    if (aside.isNull())
        return;
    aside.fill(Qt::transparent);
    QPainter painter(&aside);
    scene.drawOverlay(0, painter);
}

// A camera-template frame: the film renderer's panels, then the overlay.
// The pool's pictures have the whole canvas size; a frame of another size is cut from one.
QImage drawFilm(const VudovaScene& scene, const FilmRenderer& film, QSize size, const QImage& recorded, double time,
    CanvasPool& pool)
{
    QImage canvas = pool.take();
    film.render(recorded, scene, scene.film(), time, canvas);
    QPainter painter(&canvas);
    scene.drawOverlay(time, painter);
    painter.end();
    if (canvas.size() == size)
        return canvas;
    QImage cut = canvas.copy(QRect(QPoint(0, 0), size));
    pool.give(std::move(canvas));
    return cut;
}

// The frames of a flat film's run, converted for the writer: `whole(frame)` converts a frame drawn whole, and
// `from(picture, frame, area)` one that differs only in `area` from the frame converted as `picture`. A run that
// opens a span shares its first frame's page and converted picture; a later run of the span draws from those.
template <typename Picture, typename Whole, typename From>
std::vector<Picture> flatRun(const VudovaScene& scene, const QImage& underlay, CanvasPool& pool,
    const std::vector<double>& times, const SpanRun<Picture>& run, const Whole& whole, const From& from)
{
    std::vector<Picture> pictures;
    const auto add = [&](const Picture& base, const QImage& frame, const QRect& changed) {
        pictures.push_back(changed.isEmpty() ? base : from(base, frame, changed));
    };
    QImage canvas = pool.take();
    if (run.span && !run.opens) {
        const typename PageSpan<Picture>::First& first = run.span->first();
        drawFlatRunFrom(scene, first.page, times, canvas,
            [&](const QImage& frame, const std::optional<QRect>& changed) { add(first.picture, frame, *changed); });
        pool.give(std::move(canvas));
        return pictures;
    }
    FlatPage kept;
    bool shared = false;
    try {
        const auto each = [&](const QImage& frame, const std::optional<QRect>& changed) {
            if (changed) {
                add(pictures.front(), frame, *changed);
                return;
            }
            pictures.push_back(whole(frame));
            if (run.opens) {
                run.span->share(std::move(kept), pictures.front());
                shared = true;
            }
        };
        drawFlatRun(scene, underlay, run.recorded, times, canvas, each, run.opens ? &kept : nullptr);
    } catch (...) {
        if (run.opens && !shared)
            run.span->fail(std::current_exception());
        throw;
    }
    pool.give(std::move(canvas));
    return pictures;
}

QString detailOr(const MediaError& error, const char* fallback)
{
    return error.detail().empty() ? QString::fromUtf8(fallback) : QString::fromStdString(error.detail());
}

// A full or too small disk keeps the media layer's own sentence; other writing failures stop the encoder.
[[noreturn]] void encoderStopped(const MediaError& error, const char* fallback)
{
    if (error.kind() == MediaError::Kind::noSpace || error.kind() == MediaError::Kind::tooLarge)
        throw error;
    throw ExportError::encoder(detailOr(error, fallback));
}

std::optional<FrameSource> openSource(const MediaAsset& asset)
{
    try {
        return std::optional<FrameSource>(std::in_place, asset);
    } catch (const MediaError& error) {
        if (error.kind() == MediaError::Kind::noVideo)
            throw ExportError::noVideoTrack();
        throw ExportError::cannotStart(QStringLiteral("unreadable recording"));
    }
}

} // namespace

FramePlan FramePlan::of(const MovieJob& job)
{
    if (job.settings.fps < 1 || job.settings.fps > std::numeric_limits<std::int32_t>::max())
        throw ExportError::cannotStart(QStringLiteral("the frame rate is not valid"));
    if (!std::isfinite(job.duration))
        throw ExportError::cannotStart(QStringLiteral("the recording's duration is not valid"));
    const QSizeF canvas = job.scene ? job.scene->canvas() : QSizeF();
    if (!(canvas.width() >= 1 && canvas.width() < maxSide + 1 && canvas.height() >= 1 && canvas.height() < maxSide + 1))
        throw ExportError::cannotStart(QStringLiteral("the frame size is not valid"));
    FramePlan plan;
    plan.fps = job.settings.effectiveFps();
    const double frames = std::round(job.duration * static_cast<double>(plan.fps));
    if (frames > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        throw ExportError::cannotStart(QStringLiteral("the recording's duration is not valid"));
    plan.count = std::max<std::int64_t>(1, static_cast<std::int64_t>(frames));
    plan.width = static_cast<int>(canvas.width());
    plan.height = static_cast<int>(canvas.height());
    // H.264 pictures have even sides: an odd last column or row of the canvas is left out.
    if (job.settings.format == ExportSettings::Format::mp4) {
        plan.width = std::max(2, plan.width & ~1);
        plan.height = std::max(2, plan.height & ~1);
    }
    return plan;
}

int MovieWriter::drawingThreads()
{
    return std::clamp(QThread::idealThreadCount(), 1, 32);
}

void MovieWriter::encode(const MovieJob& job, const QString& to, const Progress& progress, const std::stop_token& token)
{
    const FramePlan plan = FramePlan::of(job);
    throwIfCancelled(token);
    const VudovaScene& scene = *job.scene;
    const QSize size(plan.width, plan.height);
    // A flat film's underlay is drawn, and its overlay prepared, while the recording and the encoder open.
    std::shared_future<QImage> underlay;
    std::future<void> overlayPrepared;
    if (!scene.film()) {
        underlay = std::async(std::launch::async, flatUnderlay, std::cref(scene), size).share();
        overlayPrepared = std::async(std::launch::async, prepareOverlay, std::cref(scene), size);
    }
    std::optional<FrameSource> source = openSource(job.picture);
    std::optional<FilmRenderer> film;
    if (scene.film())
        film.emplace(scene, FilmRenderer::readStills(scene.film()->plateTimes(), job.picture, token));
    const QSize whole(static_cast<int>(scene.canvas().width()), static_cast<int>(scene.canvas().height()));
    CanvasPool pool(film ? whole : size);
    // Draws a run's frames, converted for the writer as flatRun() describes.
    const auto make = [&]<typename Picture>(std::int64_t first, const FrameRun<SpanRun<Picture>>& run,
                          const auto& whole, const auto& from) {
        if (film) {
            QImage canvas = drawFilm(scene, *film, size, run.input.recorded, plan.time(first), pool);
            std::vector<Picture> pictures;
            pictures.push_back(whole(canvas));
            pool.give(std::move(canvas));
            return pictures;
        }
        std::vector<double> times;
        for (std::int64_t i = first; i < first + run.length; ++i)
            times.push_back(plan.time(i));
        return flatRun(scene, underlay.get(), pool, times, run.input, whole, from);
    };

    QThreadPool threads;
    threads.setMaxThreadCount(drawingThreads());
    const int inFlight = std::min(framesInFlight, threads.maxThreadCount() + 2);
    const auto recordedAt = [&](std::int64_t i) {
        std::optional<QImage> frame = source->frame(plan.time(i));
        if (!frame)
            throw ExportError::noVideoTrack();
        return *std::move(frame);
    };
    // Frames that show one recorded picture framed alike are drawn together, and runs of them one after the other
    // from the first one's first frame (a camera template's never are).
    const auto runsFor = [&]<typename Picture>(std::type_identity<Picture>) {
        return [&, span = std::shared_ptr<PageSpan<Picture>>(), spanGoesOn = false, start = 0.0](
                   std::int64_t first) mutable {
            FrameRun<SpanRun<Picture>> run{{recordedAt(first), nullptr, false}, 1};
            // Every frame of a span is framed alike to its first, so that small moves do not add up.
            if (!spanGoesOn) {
                span.reset();
                start = plan.time(first);
            }
            bool goesOn = false;
            while (!film && first + run.length < plan.count) {
                const std::int64_t next = first + run.length;
                if (recordedAt(next).cacheKey() != run.input.recorded.cacheKey()
                    || !scene.framesPageAlike(start, plan.time(next)))
                    break;
                if (run.length == longestRun) {
                    goesOn = true;
                    break;
                }
                ++run.length;
            }
            run.input.opens = goesOn && !span;
            if (run.input.opens)
                span = std::make_shared<PageSpan<Picture>>();
            run.input.span = span;
            spanGoesOn = goesOn;
            return run;
        };
    };
    const auto report = [&](std::int64_t i, double share) {
        if (progress)
            progress(share * static_cast<double>(i + 1) / static_cast<double>(plan.count));
    };
    const auto checkSource = [&] {
        if (source->failed())
            throw ExportError::encoder(QStringLiteral("cannot decode the source recording"));
    };

    if (job.settings.format == ExportSettings::Format::gif) {
        const QString gifFailed = QStringLiteral("could not write the GIF");
        std::optional<GifWriter> gif;
        try {
            gif.emplace(to, size, GifWriter::delayFor(static_cast<double>(plan.fps)));
        } catch (const GifError&) {
            throw ExportError::cannotStart(QStringLiteral("could not create the GIF"));
        }
        const auto makeGif = [&](std::int64_t first, const FrameRun<SpanRun<QImage>>& run) {
            return make(first, run, &GifWriter::prepared,
                [](const QImage&, const QImage& frame, const QRect&) { return GifWriter::prepared(frame); });
        };
        const auto take = [&](std::int64_t i, QImage frame) {
            try {
                gif->append(frame);
            } catch (const GifError&) {
                throw ExportError::encoder(gifFailed);
            }
            report(i, 1.0);
        };
        runFramePipeline(plan.count, inFlight, longestRun, runsDrawnAtOnce, threads,
            runsFor(std::type_identity<QImage>{}), makeGif, take, token);
        checkSource();
        try {
            gif->finish();
        } catch (const GifError&) {
            throw ExportError::encoder(gifFailed);
        }
        return;
    }

    SoundTrack sound(job, token);
    const bool withSound = sound.expected();
    // The separate picture file is deleted with its owner on every way out.
    std::optional<Scratch::Media> separate;
    if (withSound)
        separate.emplace(Scratch::file(QStringLiteral("export-picture"), QStringLiteral("mp4")));
    const QString picture = separate ? separate->path() : to;
    const double share = withSound ? picturesShare : 1.0;
    const H264Settings h264 = job.settings.videoSettings(size);
    VideoEncoderSettings encoding;
    encoding.width = h264.width;
    encoding.height = h264.height;
    encoding.frameRate = static_cast<int>(job.settings.fps);
    encoding.averageBitRate = h264.averageBitRate;
    encoding.maxKeyFrameInterval = static_cast<int>(h264.maxKeyFrameInterval);
    encoding.allowFrameReordering = h264.allowFrameReordering;
    VideoWriter writer(picture, encoding);
    const VideoPicturePool planes(size);
    // Each frame is converted for the encoder on the thread that drew it; the writer only encodes.
    const auto makeVideo = [&](std::int64_t first, const FrameRun<SpanRun<VideoPicture>>& run) {
        return make(
            first, run, [&](const QImage& frame) { return VideoPicture(frame, planes); },
            [](const VideoPicture& picture, const QImage& frame, const QRect& area) {
                return picture.withArea(frame, area);
            });
    };
    const auto take = [&](std::int64_t i, VideoPicture frame) {
        try {
            writer.append(std::move(frame), i);
        } catch (const MediaError& error) {
            encoderStopped(error, "frame rejected");
        }
        report(i, share);
    };
    runFramePipeline(plan.count, inFlight, longestRun, runsDrawnAtOnce, threads,
        runsFor(std::type_identity<VideoPicture>{}), makeVideo, take, token);
    checkSource();
    try {
        writer.finish(plan.count);
    } catch (const MediaError& error) {
        encoderStopped(error, "could not finish the file");
    }
    source.reset();
    if (!withSound)
        return;
    const std::optional<QString> track = sound.wait();
    throwIfCancelled(token);
    if (!track) {
        // Nothing sounded after all: the picture is the movie.
        if (!QFile::rename(picture, to))
            throw ExportError::encoder(QStringLiteral("could not finish the file"));
        if (progress)
            progress(1.0);
        return;
    }
    try {
        remuxMovie(picture, *track, to);
    } catch (const MediaError& error) {
        if (error.kind() == MediaError::Kind::noVideo || error.kind() == MediaError::Kind::noAudio)
            throw ExportError::encoder(QStringLiteral("the voice track could not be added"));
        throw;
    }
    if (progress)
        progress(1.0);
}

} // namespace kestrava
