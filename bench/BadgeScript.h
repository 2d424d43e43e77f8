#pragma once

#include "model/DemoScript.h"

#include <QUrl>

namespace kestrava::bench {

// A shop script of `steps` steps of `duration` seconds, each with a caption and a "New" badge.
inline DemoScript badgeScript(int steps, double duration)
{
    DemoScript script;
    script.url = QUrl(QStringLiteral("https://shop.example.com/"));
    script.backdropPreset = BackdropPreset::cobalt;
    for (int i = 0; i < steps; ++i) {
        DemoStep step;
        step.duration = duration;
        step.caption = QStringLiteral("Pay for the whole cart in one click");
        StepEffect badge;
        badge.kind = StepEffect::Kind::badge;
        badge.text = QStringLiteral("New");
        step.effects = {badge};
        script.steps.push_back(step);
    }
    return script;
}

} // namespace kestrava::bench
