/*
 * Pure calculations behind the canvas editing layer: gate() samples the model, shows() turns the
 * sample into a choice, and the rest convert between points and page fractions. A zoom frame drag
 * keeps its state in the caller's `origin`, which frameMoved() fills and frameEnded() reads
 * afterwards.
 */
#include "panels/style/CanvasGeometry.h"

#include "editor/VudovaModel.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace kestrava {

namespace {

constexpr double snapDistance = 5;

// Snaps in points, not fractions: on a length of 800, anchor 0.4 moved by 78 gives 0.4975, 2
// points from the centre, so 0.5; moved by 70 it gives 0.4875, 10 points away, and stays.
double across(double anchor, double moved, double length)
{
    const double room = length > 1 ? length : 1;
    const double value = anchor + moved / room;
    return std::abs(room * (value - 0.5)) <= snapDistance ? 0.5 : value;
}

} // namespace

CanvasGeometry::Shows CanvasGeometry::shows(const Gate& gate)
{
    if (!gate.didStartEditing || gate.isPlaying || gate.scriptLocked || gate.focusMode || gate.showExport)
        return Shows::nothing;
    // Framing comes before the effects panel, so an open panel shows no handles meanwhile.
    if (gate.framing)
        return Shows::frame;
    return gate.showEffects ? Shows::effects : Shows::nothing;
}

CanvasGeometry::Gate CanvasGeometry::gate(const VudovaModel& model)
{
    return {model.didStartEditing(), model.isPlaying(), model.scriptLocked(), model.focusMode(), model.showExport(),
        model.editingFrame().has_value(), model.showEffects()};
}

QRectF CanvasGeometry::handle(const QRectF& frame)
{
    // An 8 × 60 frame gives a 24 × 70 box.
    QRectF box(0, 0, std::max(frame.width() + 10, 24.0), std::max(frame.height() + 10, 24.0));
    box.moveCenter(frame.center());
    return box;
}

QPointF CanvasGeometry::dragged(QPointF anchor, QPointF translation, QSizeF size)
{
    return {across(anchor.x(), translation.x(), size.width()), across(anchor.y(), translation.y(), size.height())};
}

QPointF CanvasGeometry::fractions(QPointF point, QSizeF size)
{
    return {point.x() / std::max(size.width(), 1.0), point.y() / std::max(size.height(), 1.0)};
}

std::optional<QPointF> CanvasGeometry::frameMoved(
    std::optional<QPointF>& origin, QPointF press, bool inside, QPointF translation, QPointF centre, QSizeF size)
{
    if (!origin) {
        // `origin` stays empty here, which is how frameEnded() later recognises a plain click.
        if (inside && translation.isNull())
            return std::nullopt;
        // Set once per drag; `translation` is therefore the whole way from the press, not the step
        // since the last call.
        origin = inside ? centre : fractions(press, size);
    }
    return *origin + fractions(translation, size);
}

std::optional<QPointF> CanvasGeometry::frameEnded(const std::optional<QPointF>& origin, QPointF press, QSizeF size)
{
    if (origin)
        return std::nullopt;
    return fractions(press, size);
}

QString CanvasGeometry::position(QPointF fractions)
{
    // Truncates, so 0.259 reads 25; an infinite or NaN fraction reads 0.
    const auto percent = [](double f) { return QString::number(std::isfinite(f) ? qint64(std::trunc(f * 100)) : 0); };
    return percent(fractions.x()) + QStringLiteral(" percent across, ") + percent(fractions.y())
        + QStringLiteral(" percent down");
}

} // namespace kestrava
