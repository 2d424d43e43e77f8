#pragma once

// Writing a video's direction and choosing its camera style: the one place where a page reading
// (or a walkthrough's brief) becomes a `VideoDirection` from the chosen writer and where the
// camera template of a written video is decided. The creation pipeline and the walkthrough
// writer both use it.

#include "ai/PlannerConfig.h"
#include "model/DemoStep.h"
#include "model/FilmChoice.h"
#include "model/FilmStyle.h"
#include "model/PageOverview.h"
#include "model/VideoDirection.h"
#include "model/VideoIntent.h"
#include "model/VideoLanguage.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUuid>

#include <optional>
#include <stop_token>
#include <vector>

namespace kestrava {

class Direction {
public:
    Direction() = delete;

    // What the writer is asked for.
    struct Request {
        PageOverview page;
        PlannerConfig planner;
        VideoIntent intent = VideoIntent::launch;
        VideoLanguage language = VideoLanguage::match;
        // The page was built from a recorded walkthrough.
        bool captured = false;
        FilmChoice film;
    };

    // A direction written for the creation pipeline, with its storyboard.
    struct Written {
        VideoDirection direction;
        VideoDirection::Storyboard storyboard;
        // Set when the page headings stood in for the AI writer.
        std::optional<QString> notice;
        // Scene frames may be sent to the provider for shot direction.
        bool framesAllowed = false;
    };

    // The AI writer's direction: the hosted service's "video" request, or the own provider in the
    // "video" mode with the brief as context. Not for the built-in source. Throws the service's
    // and the provider's errors, PlannerError::invalidPlan("No video script.") for a reply without
    // a JSON object, the reading errors of a reply that is no direction, and Cancelled.
    static QCoro::Task<VideoDirection> ask(Request request, std::stop_token stop);

    // The direction and storyboard of a new video of `request.page`: on the device for the
    // built-in source, else by `ask`, falling back to the page headings with a notice when sign-in
    // is needed or the AI path fails in any way. Throws the page-heading storyboard's error when
    // even that cannot be made, and Cancelled.
    static QCoro::Task<Written> write(Request request, bool needsSignIn, std::stop_token stop);

    // The camera style of a written video: none when the choice is disabled or there are no
    // steps. A template the user requested always wins; the writer's `named` template is taken
    // only when it has the wanted goal (and is then also the suggestion when nothing was
    // requested); otherwise the choice's suggestion for the steps. `hero` is kept only when one
    // of the steps has that id.
    static std::optional<FilmStyle> chooseStyle(const FilmChoice& film, const std::optional<QString>& named,
        const std::vector<DemoStep>& steps, const std::optional<QUuid>& hero, bool hasMic);
};

} // namespace kestrava
