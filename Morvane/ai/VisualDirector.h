#pragma once

#include "ai/PlannerConfig.h"
#include "base/Json.h"
#include "model/DemoScript.h"
#include "model/DirectedCut.h"
#include "model/FilmChoice.h"
#include "model/FilmStyle.h"
#include "model/Recording.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <array>
#include <optional>
#include <stop_token>
#include <vector>

namespace kestrava {

// Chooses a camera shot for every scene of a recorded video by showing a model three frames of
// each scene on contact sheets, with a compact description of the scenes.
struct VisualDirector {
    static constexpr int maxScenes = 60;
    // All contact sheets of one request together, in bytes.
    static constexpr qsizetype sheetBytesLimit = 2'100'000;

    PlannerConfig config;
    // The hosted storyboard's visual-pass ticket; sent in place of the session token.
    std::optional<QString> ticket;
    // The user chose the camera template themselves.
    bool pinned = false;
    // The user's direction for the shots; may be empty.
    QString brief;

    struct Scene {
        // From 1.
        int index = 1;
        double seconds = 0;
        QString caption;
        QString narration;
        // Fractions of the scene at which its three frames were taken.
        std::array<double, 3> moments{};
        // The last clicks as [time, x, y] fractions of the scene and the viewport.
        std::vector<std::array<double, 3>> clicks;
        // Music accents inside the scene, as fractions of it.
        std::vector<double> beats;
        bool canTitle = false;
        // The middle frame looks like the previous scene's.
        bool sameView = false;

        Json toJson() const;
        bool operator==(const Scene&) const = default;
    };

    struct Context {
        QString filmTemplate;
        QString goal;
        bool pinned = false;
        QString brief;
        bool portrait = false;
        // Scenes per contact sheet, in sheet order.
        std::vector<int> rows;
        std::vector<Scene> scenes;

        Json toJson() const;
    };

    struct Material {
        Context context;
        // JPEG contact sheets.
        std::vector<QByteArray> images;

        Json toJson() const;
    };

    // The directed cut of a recorded video from the hosted service's "direct-shots" or the
    // planning provider. Page pictures leave the computer, so `choice` must allow them for
    // `config.source`; without that it throws PlannerError::api before anything is read.
    // Throws the sampling errors, PlannerError for a reply that is not a fitting shot list,
    // the network's errors and Cancelled.
    QCoro::Task<DirectedCut> direct(DemoScript script, Recording recording, FilmStyle style, bool captions,
        std::vector<double> accents, FilmChoice choice, std::stop_token token) const;

    // The material for a take: frames at 10.5 %, the middle (or near the last click) and 89.5 %
    // of every scene. Throws PlannerError::api for a script of no or more than 60 steps, an empty
    // viewport or sheets over the size limit, ExportError::noVideoTrack when a scene has no length
    // or a sheet cannot be made, MediaError from the movie and Cancelled.
    static QCoro::Task<Material> sample(DemoScript script, Recording take, FilmStyle style, bool captions,
        bool pinned, QString brief, std::vector<double> accents, std::stop_token token);
};

} // namespace kestrava
