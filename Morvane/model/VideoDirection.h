#pragma once

#include "base/Json.h"
#include "model/DemoStep.h"
#include "model/FilmChoice.h"
#include "model/PageOverview.h"
#include "model/VideoIntent.h"
#include "model/VideoLanguage.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace kestrava {

// The script writer's plan for a video of a page. Decoded only.
struct VideoDirection {
    struct Scene {
        // The index of the page section (or reviewed scene) it shows.
        int index = 0;
        QString caption;
        QString narration;
        // "setup", "detail" or "result" are understood; absent on any problem.
        std::optional<QString> evidence;

        static Scene fromJson(const JsonReader& in);
        bool operator==(const Scene&) const = default;
    };

    QString description;
    QString opening;
    std::vector<Scene> scenes;
    QString closing;
    // Raw name of a suggested camera template.
    std::optional<QString> filmTemplate;
    // The index of the scene that shows the outcome: as read when a scene has it, else
    // derived from the scenes' evidence.
    std::optional<int> proof;
    // Opaque ticket for the visual director.
    std::optional<QString> visualTicket;

    // The body of the hosted service's "video" request.
    struct Request {
        PageOverview page;
        QString model;
        VideoIntent intent = VideoIntent::launch;
        VideoLanguage language = VideoLanguage::match;
        // The overview was built from a recorded walkthrough.
        bool captured = false;
        // None: the flat frame without a camera template.
        std::optional<FilmChoice::Brief> film;
        // Page pictures may go to the hosted service.
        bool visual = false;

        Json toJson() const;
    };

    // The context sent to an own provider in the "video" mode; the provider settings travel
    // with the planner call.
    struct Brief {
        PageOverview page;
        VideoIntent intent = VideoIntent::launch;
        VideoLanguage language = VideoLanguage::match;
        bool captured = false;
        std::optional<FilmChoice::Prompt> film;

        Json toJson() const;
    };

    struct Storyboard {
        std::vector<DemoStep> steps;
        // The step made from the proof scene.
        std::optional<QUuid> proofStep;
    };

    // The script's steps: an opening navigate step, zooms on the picked sections top to bottom
    // (as many as the intent keeps, the proof scene always among them) and a closing hold.
    // Throws PlannerError::invalidPlan without an introduction or when no scene matches a section.
    Storyboard storyboard(const PageOverview& page, VideoIntent intent) const;

    // The on-device writer: the page's headings (or all sections) in order, opened by its name.
    static VideoDirection local(const PageOverview& page);

    static VideoDirection fromJson(const JsonReader& in);
    bool operator==(const VideoDirection&) const = default;
};

} // namespace kestrava
