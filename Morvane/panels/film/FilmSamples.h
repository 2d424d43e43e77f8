#pragma once

#include "model/DemoScript.h"
#include "model/FilmGoal.h"
#include "model/FilmTemplate.h"
#include "model/Recording.h"
#include "render/FilmTimeline.h"

#include <QCoro/QCoroTask>
#include <QImage>

#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

namespace kestrava {

class FilmRenderer;
class VudovaScene;

// The material the template previews are drawn from: one still per scene of a script and its take, and the three
// plate stills, taken from the user's recording or from the built-in sample. Every preview frame is composed from
// these stills, never decoded from a movie. Immutable once made; any thread may read it.
struct FilmSamples {
    // One template switched on over the stills: renders single frames of its camera film.
    struct Screen {
        std::vector<QImage> frames;
        std::shared_ptr<const VudovaScene> scene;
        std::shared_ptr<const FilmRenderer> renderer;

        // The frame at `fraction` of the film (0 the start, 1 the end), with pointer, ripples and titles. Throws
        // ExportError (no video track when the scene has no film or there are no stills) and Cancelled.
        QImage picture(double fraction, const std::stop_token& token) const;
    };

    // Largest size of a still taken from the sample movie.
    static constexpr QSize stillSize{720, 405};
    // Sample-movie times of the six stills, and of plates 1, 2 and 3.
    static constexpr double sampleTimes[] = {0.8, 3.9, 6.9, 9.5, 11.6, 14.2};
    static constexpr double plateTimes[] = {11.6, 6.9, 14.2};
    static constexpr int thumbnailWidth = 256;

    // The first scene still; tells sample sets apart.
    QImage source;
    std::map<int, QImage> plates;
    // Made from the built-in sample project.
    bool isExample = false;
    DemoScript script;
    Recording take;
    std::vector<QImage> frames;

    // The user's set when there is one thumbnail per step of `script` and a recording, else the built-in sample;
    // none when the sample movie cannot be read or the work is cancelled. Reads off the main thread.
    static QCoro::Task<std::optional<FilmSamples>> make(std::vector<QImage> thumbnails,
        std::optional<DemoScript> script, std::optional<Recording> recording, std::stop_token token);
    // The built-in set, on the calling thread; none as above.
    static std::optional<FilmSamples> example(const std::stop_token& token);
    // Plates of a user's stills: 1 and 3 the last, 2 the middle one.
    static std::map<int, QImage> userPlates(const std::vector<QImage>& frames);

    // A screen `width` wide at 16:9 for `film`, on the calling thread. Throws ExportError and Cancelled.
    Screen screen(FilmTemplate film, int width, const std::stop_token& token) const;
    // The still thumbnail of every template of `goal` that renders, on the calling thread; empty when cancelled.
    std::map<FilmTemplate, QImage> thumbnails(FilmGoal goal, const std::stop_token& token) const;
    // Where in its film a template's still thumbnail is taken.
    static double thumbnailFraction(
        FilmTemplate film, const std::optional<FilmTimeline>& timeline, double takeDuration);
};

} // namespace kestrava
