#include "panels/film/FilmSamples.h"

#include "base/Cancelled.h"
#include "base/Worker.h"
#include "model/ExportError.h"
#include "model/FilmStyle.h"
#include "model/SampleProject.h"
#include "model/StarterMedia.h"
#include "model/VudovaSettings.h"
#include "platform/media/FrameReader.h"
#include "render/FilmRenderer.h"
#include "render/VudovaScene.h"

#include <algorithm>

namespace kestrava {

namespace {

// The preview's own look, apart from the project's settings.
VudovaSettings previewSettings(const DemoScript& script, FilmTemplate film)
{
    VudovaSettings settings;
    settings.autoZoomScale = 1.8;
    settings.springSpeed = 1.0;
    settings.canvasPadding = 64;
    settings.cornerRadius = 16;
    settings.smoothFollow = 0.8;
    settings.clickRipple = true;
    settings.cursorSize = 1.65;
    settings.watermark = false;
    settings.voiceEnabled = true;
    settings.useMicrophone = false;
    settings.captionsEnabled = false;
    settings.zoomEnabled = true;
    settings.showCursor = true;
    settings.followCursor = false;
    settings.sizing = FrameSizing::follow;
    const bool window = script.capture && script.capture->kind == CaptureSource::Kind::window;
    settings.frame = window ? BrowserFrame::none : BrowserFrame::light;
    settings.captionStyle = CaptionStyle::ink;

    FilmStyle style;
    style.filmTemplate = film;
    style.suggested = std::nullopt;
    style.hero = std::nullopt;
    style.openOnResult = FilmStyle::opensOnResult(film);
    style.intensity = 1;
    style.useBackdrop = true;
    style.enabled = true;
    style.heroPosition = std::nullopt;
    style.titles = std::nullopt;
    style.direction = std::nullopt;
    settings.film = style;
    return settings;
}

} // namespace

QImage FilmSamples::Screen::picture(double fraction, const std::stop_token& token) const
{
    throwIfCancelled(token);
    const std::optional<FilmTimeline>& film = scene->film();
    if (!film || frames.empty())
        throw ExportError::noVideoTrack();
    const double time = film->cuts.empty() ? 0 : fraction * film->cuts.back();
    const FilmTimeline::Moment moment = film->moment(time);
    const std::size_t shot = std::size_t(std::clamp<int>(moment.shot, 0, int(frames.size()) - 1));
    return renderer->image(frames[shot], *scene, film, time, true);
}

std::map<int, QImage> FilmSamples::userPlates(const std::vector<QImage>& frames)
{
    if (frames.empty())
        return {};
    return {{1, frames.back()}, {2, frames[frames.size() / 2]}, {3, frames.back()}};
}

std::optional<FilmSamples> FilmSamples::example(const std::stop_token& token)
{
    const DemoScript script = SampleProject::script();
    std::optional<StarterMedia> starter = StarterMedia::load(script);
    if (!starter)
        return std::nullopt;
    std::vector<QImage> stills;
    try {
        FrameReader reader(starter->recording.pictureAsset(), stillSize);
        for (const double time : sampleTimes) {
            if (token.stop_requested())
                return std::nullopt;
            std::optional<QImage> still = reader.frame(std::round(time * 600) / 600);
            if (!still)
                return std::nullopt;
            stills.push_back(std::move(*still));
        }
    } catch (const std::exception&) {
        // A missing or unreadable movie: no sample set.
        return std::nullopt;
    }
    const auto at = [&stills](double time) {
        const auto* found = std::find(std::begin(sampleTimes), std::end(sampleTimes), time);
        return stills[std::size_t(found - std::begin(sampleTimes))];
    };
    FilmSamples samples;
    samples.source = stills.front();
    samples.plates = {{1, at(plateTimes[0])}, {2, at(plateTimes[1])}, {3, at(plateTimes[2])}};
    samples.isExample = true;
    samples.script = script;
    samples.take = std::move(starter->recording);
    samples.frames = std::move(stills);
    return samples;
}

QCoro::Task<std::optional<FilmSamples>> FilmSamples::make(std::vector<QImage> thumbnails,
    std::optional<DemoScript> script, std::optional<Recording> recording, std::stop_token token)
{
    if (!thumbnails.empty() && script && recording && thumbnails.size() == script->steps.size()) {
        FilmSamples samples;
        samples.source = thumbnails.front();
        samples.plates = userPlates(thumbnails);
        samples.isExample = false;
        samples.script = std::move(*script);
        samples.take = std::move(*recording);
        samples.frames = std::move(thumbnails);
        co_return samples;
    }
    auto work = [](std::stop_token stop) { return example(stop); };
    try {
        co_return co_await onWorker(token, std::move(work));
    } catch (const Cancelled&) {
        co_return std::nullopt;
    }
}

FilmSamples::Screen FilmSamples::screen(FilmTemplate film, int width, const std::stop_token& token) const
{
    throwIfCancelled(token);
    DemoScript landscape = script;
    landscape.aspectRatio = AspectRatio::landscape;
    const QSizeF canvas(width, width * 9 / 16);
    auto scene = std::make_shared<const VudovaScene>(landscape, previewSettings(script, film), take,
        std::vector<ZoomRegion>{}, canvas, false, std::vector<InteractionEvent>{});
    std::map<int, QImage> used;
    if (scene->film())
        for (const auto& [plate, time] : scene->film()->plateTimes())
            if (const auto found = plates.find(plate); found != plates.end())
                used.insert(*found);
    auto renderer = std::make_shared<const FilmRenderer>(*scene, used);
    return Screen{frames, std::move(scene), std::move(renderer)};
}

double FilmSamples::thumbnailFraction(
    FilmTemplate film, const std::optional<FilmTimeline>& timeline, double takeDuration)
{
    switch (film) {
    case FilmTemplate::lift:
    case FilmTemplate::loupe:
    case FilmTemplate::follow:
    case FilmTemplate::spot: {
        const double contact
            = timeline && !timeline->contacts.empty() ? timeline->contacts.front() : 0.43 * takeDuration;
        return contact / std::max(takeDuration, 0.01);
    }
    case FilmTemplate::dolly:
        return 0.08;
    case FilmTemplate::sweep:
        return 0.47;
    case FilmTemplate::pulse:
        return 0.35;
    default:
        return 0.006;
    }
}

std::map<FilmTemplate, QImage> FilmSamples::thumbnails(FilmGoal goal, const std::stop_token& token) const
{
    std::map<FilmTemplate, QImage> result;
    for (const FilmTemplate film : goalOptions(goal)) {
        if (token.stop_requested())
            return {};
        try {
            const Screen made = screen(film, thumbnailWidth, token);
            result[film] = made.picture(thumbnailFraction(film, made.scene->film(), take.duration), token);
        } catch (const Cancelled&) {
            return {};
        } catch (const std::exception&) {
            // A template that cannot be drawn has no thumbnail.
        }
    }
    return result;
}

} // namespace kestrava
