#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QSizeF>

#include <vector>

namespace kestrava {

// Where the music's level bars go over the length of a video: music shorter than the video loops, each later pass
// starting where the sound mix's loop crossfade ends; music longer than the video is cut at its end.
struct WaveformBars {
    static constexpr int perSecond = 72;
    static constexpr int fewestBins = 512;
    static constexpr int mostBins = 30000;
    static constexpr int mostBars = 4000;
    static constexpr double narrowestStep = 2.6;
    static constexpr double barWidth = 1.65;

    // Levels to load for `musicSeconds` of music: 72 a second, within 512 … 30000.
    static int binCount(double musicSeconds);

    struct Spacing {
        double step = narrowestStep;
        int count = 1;
    };
    // Bars at least 2.6 points apart and never more than 4000 over `width`.
    static Spacing spacing(double width);

    // The crossfade overlap of a loop: a quarter of the music, at most 0.35 s, when the music is more than 0.1 s
    // shorter than the video; else 0.
    static double overlap(double music, double video);
    // The time in the music that plays at `time` of the video.
    static double musicTime(double time, double music, double video);

    // The bars of `levels` in a canvas of `size`, left to right; none without levels or width.
    static std::vector<QRectF> bars(const std::vector<float>& levels, QSizeF size, double music, double video);
    // All bars as one path with rounded corners.
    static QPainterPath path(const std::vector<QRectF>& bars);
};

} // namespace kestrava
