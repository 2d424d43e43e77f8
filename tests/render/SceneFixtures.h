/*
 * Small builders that fill the scene's input types with defaults, so that a test states only the
 * values it is about. scene() brings the results of the others together in one VudovaScene.
 */
#pragma once

#include "render/VudovaScene.h"

#include <QUrl>

namespace kestrava::testing {

// Without a caption the optional stays empty, which differs from an empty string. The step's id is
// left at its default.
inline DemoStep step(double duration, std::optional<QString> caption = {}, std::vector<StepEffect> effects = {})
{
    DemoStep s;
    s.duration = duration;
    s.caption = std::move(caption);
    s.effects = std::move(effects);
    return s;
}

inline DemoScript script(AspectRatio aspect = AspectRatio::landscape, std::vector<DemoStep> steps = {})
{
    DemoScript s;
    s.url = QUrl(QStringLiteral("https://shop.example.com/cart"));
    s.aspectRatio = aspect;
    s.backdropPreset = BackdropPreset::obsidianDark;
    s.steps = std::move(steps);
    return s;
}

inline StepEffect effect(StepEffect::Kind kind, double x, double y, QString text = QStringLiteral("New"))
{
    StepEffect e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.text = std::move(text);
    return e;
}

// A recorded take of `viewport` with these pointer samples.
inline Recording take(QSizeF viewport, std::vector<InteractionEvent> events = {})
{
    Recording recording;
    recording.viewport = viewport;
    recording.events = std::move(events);
    return recording;
}

// The arguments run from the most to the least often changed, unlike the constructor's: there the
// zoom regions come before the canvas, here last.
inline VudovaScene scene(const DemoScript& script, const VudovaSettings& settings = {}, QSizeF canvas = {1280, 720},
    bool watermark = false, std::optional<Recording> take = {}, std::vector<InteractionEvent> live = {},
    std::vector<ZoomRegion> regions = {})
{
    return VudovaScene(script, settings, take, regions, canvas, watermark, std::move(live));
}

} // namespace kestrava::testing
