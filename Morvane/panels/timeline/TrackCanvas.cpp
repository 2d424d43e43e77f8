#include "panels/timeline/TrackCanvas.h"

#include "editor/VudovaModel.h"
#include "panels/timeline/NarrationButtons.h"
#include "panels/timeline/Playhead.h"
#include "panels/timeline/Ruler.h"
#include "shell/Theme.h"
#include "shell/kit/Paint.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace kestrava {

namespace {

constexpr double troughRadius = 6;
constexpr double troughOpacity = 0.72;

// Whole points, as the layout places widgets.
int points(double value)
{
    return static_cast<int>(std::lround(std::clamp(value, -1e6, 1e6)));
}

} // namespace

TrackCanvas::TrackCanvas(VudovaModel& model, RefreshHub& hub, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
{
    setObjectName(QStringLiteral("tracks"));
    ruler_ = new Ruler(this);
    narration_ = new NarrationButtons(model, hub, this);
    narration_->move(int(TimelineGeometry::inset), int(TimelineGeometry::band(TrackRow::voice).y));
    playhead_ = new Playhead(this);
}

void TrackCanvas::lay(const TimelineGeometry& geometry, double height)
{
    geometry_ = geometry;
    resize(points(geometry.contentWidth()), points(height));
    const TrackBand band = TimelineGeometry::band(TrackRow::ruler);
    ruler_->setGeometry(points(TimelineGeometry::inset), points(band.y), width(), points(band.height));
    ruler_->setScale(geometry.duration, geometry.scale);
    playhead_->setFixedHeight(this->height());
    if (model_)
        movePlayhead(model_->playhead());
    update();
}

void TrackCanvas::movePlayhead(double seconds)
{
    playhead_->move(points(geometry_.x(seconds) - Playhead::width / 2), 0);
    playhead_->raise();
}

void TrackCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::panel());
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor trough = withOpacity(Theme::trough(), troughOpacity);
    const double length = geometry_.scale * geometry_.duration;
    for (const TrackRow row : {TrackRow::zoom, TrackRow::captions, TrackRow::voice}) {
        const TrackBand band = TimelineGeometry::band(row);
        QPainterPath path;
        path.addRoundedRect(QRectF(TimelineGeometry::inset, band.y, length, band.height), troughRadius, troughRadius);
        painter.fillPath(path, trough);
    }
}

void TrackCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    seekTo(event->position().x());
}

void TrackCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return QWidget::mouseMoveEvent(event);
    seekTo(event->position().x());
}

void TrackCanvas::seekTo(double x)
{
    if (!model_)
        return;
    if (model_->isPlaying())
        model_->pause();
    model_->seek(geometry_.time(x));
}

} // namespace kestrava
