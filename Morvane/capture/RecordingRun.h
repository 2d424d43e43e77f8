#pragma once

#include "capture/PictureTally.h"
#include "capture/RecordingClock.h"
#include "capture/ScriptRunner.h"
#include "model/AspectRatio.h"
#include "model/DemoScript.h"
#include "model/Recording.h"

#include <QCoro/QCoroTask>
#include <QPointF>
#include <QSizeF>
#include <QUuid>

#include <map>
#include <stop_token>

namespace kestrava {

class AutomationEngine;

// Plays a step script in the engine's web view and records it into a take.
struct RecordingRun {
    struct Take {
        Recording recording;
        // Fractions of the viewport, per step.
        std::map<QUuid, QPointF> focus;
        PictureTally pictures;
    };

    RecordingRun() = delete;

    // The page viewport in points for an output shape: 1440 × 810, 450 × 800 or 1080 × 1000.
    static QSizeF viewport(AspectRatio aspect);
    // Movie pixels per viewport point: 3 for portrait, else 2.
    static int pixelsPerPoint(AspectRatio aspect);

    // The web view must already be shown at the viewport of the script's shape; during the take it renders at
    // the movie's pixels per point. `clock` is the take's time
    // base (a fresh, paused one for a new take); the recording lasts exactly the script's duration and its
    // movie is a scratch file it owns. Step failures reach `onStatus` only; throws ExportError when the movie
    // cannot be made and Cancelled when `token` stops.
    static QCoro::Task<Take> record(AutomationEngine& engine, DemoScript script, RecordingClock& clock,
        bool usingLoadedPage, StepStatusHandler onStatus, std::stop_token token);
};

} // namespace kestrava
