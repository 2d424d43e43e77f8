/*
 * Decides which title is on screen at a time and paints it. FilmTimeline::title reads the finished
 * plan and returns elapsed time, weight and layout goal, which drawFilmTitle turns into set lines,
 * a scrim behind them and a staggered entrance. A scene's directed plan is consulted before the
 * opening and closing titles. Type sizes and most offsets scale with the shorter canvas side, with
 * 720 as the unit.
 */
#include "render/FilmTitle.h"

#include "render/Easing.h"
#include "render/FilmTimeline.h"
#include "render/FilmTypography.h"
#include "render/Painting.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kestrava {

std::optional<FilmTitle> FilmTimeline::title(double t) const
{
    const int f = sceneAt(t);
    const auto at = std::size_t(f);
    const auto last = shots.size() - 1;
    const bool replay = style.filmTemplate == FilmTemplate::replay;
    const auto& plan = shots[at];
    if (style.direction && style.direction->enabled && plan) {
        // Returning here also keeps an opening or closing title off a scene whose plan asks for
        // the caption.
        if (plan->title == ShotPlan::Title::caption)
            return std::nullopt;
        FilmTitle title;
        // The title start can lie up to 0.16 s after the cut, on a music accent, so elapsed is
        // held at 0 until then.
        title.elapsed = std::max(t - titleStarts[at], 0.0);
        // The first scene has no fade in and the last no fade out. Elsewhere the fade out takes
        // 22% of the scene, at most 0.35 s: 0.264 s of a 1.2 s scene, 0.35 s of a 2 s one.
        const double fadeIn = f == 0 ? 1 : smootherstep((t - cuts[at]) / 0.22);
        const double fadeOut
            = at == last ? 1 : smootherstep((cuts[at + 1] - t) / std::min(0.22 * (cuts[at + 1] - cuts[at]), 0.35));
        title.weight = fadeIn * fadeOut;
        title.goal = plan->title == ShotPlan::Title::side ? FilmGoal::cinematic : FilmGoal::hype;
        title.closing = at == last;
        title.directed = true;
        title.headline = plan->headline;
        return title;
    }
    const std::size_t n = cuts.size();
    if (hasOpeningTitle && t < cuts[1]) {
        FilmTitle title;
        title.elapsed = t;
        // The opening title leaves before the first cut, over 0.52 s in a 3 s scene. The replay
        // template also fades in at time zero, and the closing title mirrors this at the film's
        // end.
        title.weight
            = smootherstep((cuts[1] - t) / std::min(0.32 * cuts[1], 0.52)) * (replay ? smootherstep(t / 0.24) : 1);
        title.goal = templateGoal(style.filmTemplate);
        return title;
    }
    const double a = cuts[n - 2], b = cuts[n - 1];
    if (hasClosingTitle && t >= a) {
        FilmTitle title;
        title.elapsed = t - a;
        title.weight
            = smootherstep((t - a) / std::min(0.34 * (b - a), 0.46)) * (replay ? smootherstep((b - t) / 0.24) : 1);
        title.goal = templateGoal(style.filmTemplate);
        title.closing = true;
        return title;
    }
    return std::nullopt;
}

bool drawFilmTitle(QPainter& painter, const QString& caption, const FilmTitle& title, const FilmTitleLook& look)
{
    const double W = look.canvas.width(), H = look.canvas.height();
    const double u = std::min(W, H) / 720;
    const bool portrait = W < H;
    // Portrait canvases are too narrow for a title beside the picture, so they get the centred
    // bottom layout whatever the goal.
    const bool side = title.goal == FilmGoal::cinematic && !portrait;
    const bool centred = title.goal == FilmGoal::showcase || portrait;

    double width = 0, size = 0, maxHeight = 0;
    if (side) {
        width = 0.39 * W;
        size = (title.directed ? 76 : 59) * u;
        maxHeight = 0.54 * H;
    } else {
        width = (portrait ? 0.865 : 0.83) * W;
        maxHeight = (portrait ? 0.305 : 0.248) * H;
        size = (title.directed ? 80 : (title.goal == FilmGoal::hype ? 66 : 55)) * u;
    }

    QColor ink = paint::hex(0xFFFFFF), accent = paint::hex(0x9FEADE), scrim = paint::hex(0x07080C);
    switch (look.captionStyle) {
    case CaptionStyle::ink:
        break;
    case CaptionStyle::paper:
        ink = paint::hex(0x11131B);
        accent = paint::hex(0x2545A2);
        scrim = paint::hex(0xFBFAF7);
        break;
    case CaptionStyle::signal:
        ink = paint::hex(0xD5F650);
        break;
    }

    const QString text = title.headline.isEmpty() ? caption : title.headline;
    std::vector<FilmTypography::Line> lines;
    if (title.directed)
        lines = FilmTypography::pair(text, width, size, maxHeight, ink, accent);
    // The pair refuses single words, more than seven words, right-to-left text and text it would
    // have to shrink too far. Those are set in plain lines instead.
    if (lines.empty())
        lines = FilmTypography::layout(
            text, width, size, maxHeight, portrait || title.goal == FilmGoal::cinematic ? 4 : 2, ink);
    // Nothing has been painted yet, so the caller can still draw the ordinary caption on an
    // untouched frame.
    if (lines.empty())
        return false;

    double S = 0;
    for (const auto& line : lines)
        S += line.height;
    const double margin = side ? 0.068 * W : 0.064 * W;
    // A side title is centred vertically. Otherwise the block ends 52 units above the lower edge,
    // or 65 to leave room for the watermark.
    const double top = side ? (H - S) / 2 : H - u * (look.showWatermark ? 65 : 52) - S;
    const double alpha = std::clamp(title.weight, 0.0, 1.0);

    painter.save();
    painter.setOpacity(alpha);
    const auto scrimAt = [&scrim](double a) {
        QColor colour = scrim;
        colour.setAlphaF(float(a));
        return colour;
    };
    // The three tables are read in step by the loop below, so they need the same seven entries.
    // The last alpha is 0 so that the scrim ends without a visible edge.
    const double alphas[] = {0.985, 0.92, 0.78, 0.42, 0.12, 0.025, 0};
    const double sideStops[] = {0, 0.36, 0.54, 0.70, 0.85, 0.94, 1.0};
    const double bottomStops[] = {0, 0.27, 0.46, 0.63, 0.79, 0.91, 1.0};
    paint::Stops stops;
    for (int i = 0; i < 7; ++i)
        stops.emplace_back(side ? sideStops[i] : bottomStops[i], scrimAt(alphas[i]));
    if (side)
        paint::linearGradient(painter, QPointF(0, 0), QPointF(0.8 * W, 0), stops);
    else
        paint::linearGradient(painter, QPointF(0, H), QPointF(0, top - 164 * u), stops);

    const double Q = look.intensity;
    // s is the delay between lines in seconds and k the decay rate. In a directed title the second
    // line starts 0.132 s after the first, and 0.1 s into a line e is about 0.30.
    const auto [s, k] = title.directed ? std::pair{0.132, -12.0}
        : title.goal == FilmGoal::hype ? std::pair{0.058, -14.0}
                                       : std::pair{0.032, -8.0};
    double y = top;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const FilmTypography::Line& line = lines[i];
        const double d = title.elapsed - s * double(i);
        // A line whose turn has not come stays at its starting pose.
        const double e = d >= 0 ? std::exp(k * d) : 1;
        // Closing titles move only on entry. For the others, a falling weight drives m below 0, so
        // lines leave on the far side from where they came: with e near 0 and alpha 0.25, m is
        // -0.75 Q.
        const double m = title.closing ? Q * e : Q * (e - (1 - alpha));
        painter.save();
        // The clip lets a directed line rise out of its own band without showing over its
        // neighbour. The inner save and restore confines it to this line.
        if (title.directed)
            painter.setClipRect(QRectF(0, y - 2 * u, W, 5 * u + line.height));
        // setOpacity replaces the earlier value instead of multiplying it, so alpha has to be
        // included again.
        painter.setOpacity(alpha * (1 - Q * e * (title.directed ? 0.86 : 0.44)));
        double x = centred ? (W - line.width) / 2 : margin;
        if (side)
            x -= 18 * u * m;
        const double offset = title.directed ? 0.68 * line.height * m : (side ? 0 : 26 * u * m);
        const double scale = title.goal == FilmGoal::hype ? 1 + 0.038 * Q * e : 1;
        const QPointF baseline(x, y + line.ascent + offset);
        // Moving to the baseline before scaling makes the line grow from its left end on the
        // baseline instead of drifting away from the canvas origin.
        painter.translate(baseline);
        painter.scale(scale, scale);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(line.text.outline(), line.color);
        painter.restore();
        y += line.height;
    }
    painter.restore();
    return true;
}

} // namespace kestrava
