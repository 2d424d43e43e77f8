#pragma once

#include <QPointF>
#include <QString>
#include <QUuid>

#include <optional>

namespace kestrava {

// One scene of a walkthrough take as the review shows it; shares its id with the scene's step.
struct WalkthroughCue {
    QUuid id;
    double sourceTime = 0; // seconds into the take
    std::optional<QPointF> point; // click point in the take's viewport, points, top-left origin
    QString label; // what was clicked; empty when nothing was read
    QString spoken; // what the speaker said in the scene
    bool readFromImage = false; // a missing label is to be read from the recorded pictures

    friend bool operator==(const WalkthroughCue& a, const WalkthroughCue& b);
};

} // namespace kestrava
