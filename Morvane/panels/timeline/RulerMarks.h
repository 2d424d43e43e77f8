#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace kestrava {

// One whole second on the ruler: its tick and, on some major ticks, a label.
struct RulerMark {
    int second = 0;
    double x = 0;
    bool major = false;
    // Empty when the tick has no label.
    QString label;
    // The label's leading edge.
    double labelX = 0;

    friend bool operator==(const RulerMark&, const RulerMark&) = default;
};

// The ticks and labels of the timeline's ruler, in the ruler's own coordinates (x 0 is time 0).
struct RulerMarks {
    // Seconds between major ticks: 1 from 70 points per second, 2 from 34, else 5.
    static int majorEvery(double scale);
    // "mm:ss", the minutes not wrapped into hours.
    static QString label(int second);
    // Every whole second up to `duration`, on a ruler `width` points wide. A label that would start less than 8
    // points after the previous one ends is left out; one that would run past the right end goes to the left of
    // its tick when it keeps that distance. `measure` gives a label's width.
    static std::vector<RulerMark> of(
        double duration, double scale, double width, const std::function<double(const QString&)>& measure);
};

} // namespace kestrava
