#pragma once

namespace kestrava {

// The rows of the track area, top to bottom.
enum class TrackRow { ruler, scenes, zoom, captions, voice, music };

// A row's place in the track area: its top and its height, in points from the area's top.
struct TrackBand {
    double y = 0;
    double height = 0;
};

// Where times sit on the timeline's track canvas. Time 0 is 12 points in from the canvas's left edge and the end
// 12 points before its right edge; at zoom 1 the whole video fills the visible width, never less than 124 points.
struct TimelineGeometry {
    static constexpr double inset = 12;
    static constexpr double labelWidth = 146;
    static constexpr double minimumZoom = 1;
    static constexpr double maximumZoom = 4;
    static constexpr double zoomStep = 0.5;

    // The zoom held to 1 … 4; a value that is not a number reads 1.
    static double heldZoom(double zoom);
    // The zoom one button press away: `in` adds a step, else takes one away, within 1 … 4.
    static double steppedZoom(double zoom, bool in);
    static TrackBand band(TrackRow row);
    // Height of the whole track area: 230 with a music row, 200 without.
    static double trackHeight(bool music);
    // A position or length in whole points, held within a million so that a far-off time cannot overflow.
    static int points(double value);

    // `visibleWidth` is the width of the canvas's visible area, `duration` the video's length in seconds.
    TimelineGeometry(double visibleWidth, double duration, double zoom);

    double contentWidth() const { return scale * duration + 2 * inset; }
    double x(double time) const { return inset + time * scale; }
    double time(double x) const { return (x - inset) / scale; }
    // The scroll offset that puts the playhead in the middle of `width`, kept within the content.
    double centredOffset(double playhead, double width) const;

    double duration = 0;
    // Points per second.
    double scale = 0;
};

} // namespace kestrava
