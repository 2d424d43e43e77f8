#pragma once

#include "model/DemoScript.h"
#include "model/ZoomRegion.h"

#include <QString>
#include <QUuid>

#include <vector>

class QMenu;

namespace kestrava {

class VudovaModel;

// The context menu of one scene, the same on a scene row and on the timeline's scene block. Built anew from the
// model each time it shows; every item calls the model, whose editing gate decides.
struct SceneMenu {
    enum class Command { edit, addEffect, frameZoom, addZoom, duplicate, moveEarlier, moveLater, remove };

    struct Item {
        // None: a divider.
        std::optional<Command> command;
        QString title;
        bool enabled = true;
        // For the moves: the scene's index when the menu was built.
        std::size_t index = 0;
        bool operator==(const Item&) const = default;
    };

    static std::vector<Item> items(
        const DemoScript& script, const std::vector<ZoomRegion>& regions, const QUuid& scene);
    // Fills `menu` with the items for `scene`, each calling the model when chosen.
    static void fill(QMenu& menu, VudovaModel& model, const QUuid& scene);
    static void run(VudovaModel& model, const QUuid& scene, const Item& item);
};

} // namespace kestrava
