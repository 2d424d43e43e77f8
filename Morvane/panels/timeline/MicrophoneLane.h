#pragma once

#include "model/DemoScript.h"
#include "model/MicrophoneTake.h"
#include "model/Recording.h"

#include <QPainterPath>
#include <QSizeF>
#include <QString>

#include <vector>

namespace kestrava {

// Where the microphone take plays along the timeline: one box per scene over exactly the audio that plays there
// (after cuts and retiming), and the waveform bars of each box.
struct MicrophoneLane {
    static constexpr int fewestBins = 256;
    static constexpr int mostBins = 60000;

    struct Box {
        // Left edge and width in points, from the lane's left edge (time 0).
        double x = 0;
        double width = 0;
        // Output seconds: where the first portion starts and how long the box lasts.
        double first = 0;
        double extent = 0;
        std::vector<MicrophoneTake::Portion> portions;
        QString text;
    };

    // Peak bins read for a take: 48 a second, 256 … 60,000; an empty or unreadable length reads the fewest.
    static int bins(double takeDuration);
    static std::vector<Box> boxes(
        const Recording& take, const MicrophoneTake& mic, const DemoScript& script, double scale);
    // The bars of `box` drawn `size` large from `peaks` of the whole take, as one path. Nothing for a take without
    // length; a portion without source length plays no peak.
    static QPainterPath bars(const Box& box, const std::vector<float>& peaks, double takeDuration, QSizeF size);
};

} // namespace kestrava
