#pragma once

#include "base/Json.h"

#include <QString>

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

    static VideoDirection fromJson(const JsonReader& in);
    bool operator==(const VideoDirection&) const = default;
};

} // namespace kestrava
