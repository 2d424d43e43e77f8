#pragma once

#include "base/Json.h"
#include "model/AspectRatio.h"
#include "model/BackdropPreset.h"
#include "model/CaptureSource.h"
#include "model/DemoStep.h"

#include <QUrl>
#include <QUuid>

#include <optional>
#include <vector>

namespace kestrava {

// The project's step script; the order of the steps is the order of the scenes.
struct DemoScript {
    QUrl url;
    AspectRatio aspectRatio = AspectRatio::landscape;
    BackdropPreset backdropPreset = BackdropPreset::obsidianDark;
    std::vector<DemoStep> steps;
    // Absent for scripts never captured by a walkthrough.
    std::optional<CaptureSource> capture;

    // Start time of each step on the timeline.
    std::vector<double> startTimes() const;
    double totalDuration() const;
    // The step playing at `time`: the first whose end lies strictly after it; the last one
    // at or beyond the end; none for an empty script.
    std::optional<QUuid> stepID(double time) const;

    static DemoScript fromJson(const JsonReader& in);
    Json toJson() const;

    bool operator==(const DemoScript&) const = default;
};

} // namespace kestrava
