#pragma once

#include "model/FilmGoal.h"

#include <QUuid>

#include <optional>

namespace kestrava {

// Selection, side panels and sheets.
struct EditorPanels {
    std::optional<QUuid> selectedStepID;
    // The scene whose text is edited in place.
    std::optional<QUuid> editingStepID;
    std::optional<QUuid> activeEffectID;
    // The zoom region being framed on the stage.
    std::optional<QUuid> framingRegionID;
    bool showEffects = false;
    bool showSceneInspector = false;
    bool showExport = false;
    bool showVoiceSettings = false;
    bool showMusic = false;
    bool showMotion = false;
    bool showNewVideo = false;
    // The hosted service's account sheet, where the user signs in.
    bool showAccount = false;
    bool focusMode = false;
    bool inspectorOpen = false;
    bool tracksOpen = true;
    // The dark appearance.
    bool graphite = false;
    // The goal whose camera templates the motion panel shows.
    std::optional<FilmGoal> motionCollection;
};

} // namespace kestrava
