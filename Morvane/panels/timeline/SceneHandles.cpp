#include "panels/timeline/SceneHandles.h"

#include "editor/VudovaModel.h"
#include "panels/timeline/StepBlock.h"
#include "shell/Theme.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/Paint.h"
#include "shell/kit/Wording.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace kestrava {

namespace {

constexpr double gripRadius = 5;
constexpr double extentRadius = 6;
constexpr double labelHeight = 22;
constexpr double labelTop = -25;
constexpr double labelPadding = 7;
// Room around the outline for the label's shadow.
constexpr int room = 4;

void paintGrip(QPainter& painter, const QRectF& box)
{
    QPainterPath shape;
    shape.addRoundedRect(box, gripRadius, gripRadius);
    painter.fillPath(shape, Theme::accent());
    const QRectF capsule(box.center().x() - 1, box.center().y() - 8.5, 2, 17);
    QPainterPath line;
    line.addRoundedRect(capsule, 1, 1);
    painter.fillPath(line, Qt::white);
}

QFont labelFont()
{
    return Fonts::text(11, QFont::DemiBold);
}

} // namespace

SceneGrip::SceneGrip(SceneTrim::Edge edge, SceneHandles& handles, QWidget& block)
    : QWidget(&block)
    , edge_(edge)
    , handles_(handles)
{
    setCursor(Qt::SizeHorCursor);
    setToolTip(
        Wording::adapt(QStringLiteral("Drag in to trim, out to retime. Hold ⌥ to retime or ⇧ for frame precision.")));
    setAccessibleName(edge == SceneTrim::Edge::head ? QStringLiteral("Scene start") : QStringLiteral("Scene end"));
}

void SceneGrip::paintEvent(QPaintEvent*)
{
    if (handles_.draft())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintGrip(painter, rect());
}

void SceneGrip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    drag_.press(*event, *this, *handles_.parentWidget());
}

void SceneGrip::mouseMoveEvent(QMouseEvent* event)
{
    if (const auto change = drag_.move(*event, *this, *handles_.parentWidget()))
        handles_.change(edge_, change->translation.x(), change->modifiers);
}

void SceneGrip::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    if (drag_.release(*event, *this, *handles_.parentWidget()).dragEnded)
        handles_.end();
}

SceneHandles::SceneHandles(VudovaModel& model, QWidget& block, QWidget& canvas)
    : QWidget(&canvas)
    , model_(&model)
    , block_(block)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    head_ = new SceneGrip(SceneTrim::Edge::head, *this, block);
    tail_ = new SceneGrip(SceneTrim::Edge::tail, *this, block);
    for (SceneGrip* grip : {head_, tail_})
        grip->hide();
    hide();
}

SceneGrip& SceneHandles::grip(SceneTrim::Edge edge) const
{
    return edge == SceneTrim::Edge::head ? *head_ : *tail_;
}

void SceneHandles::place(const DemoStep& step, double start, double scale)
{
    step_ = step;
    start_ = start;
    scale_ = scale;
    const int width = block_.width();
    const int height = int(BlockLook::height);
    head_->setGeometry(0, 0, int(SceneGrip::width), height);
    tail_->setGeometry(width - int(SceneGrip::width), 0, int(SceneGrip::width), height);
    layOutline();
}

void SceneHandles::setGripsShown(bool shown)
{
    // A drag keeps its grips until it ends.
    shown_ = shown || draft_.has_value();
    head_->setVisible(shown_);
    tail_->setVisible(shown_);
}

bool SceneHandles::gripsShown() const
{
    return shown_;
}

void SceneHandles::change(SceneTrim::Edge edge, double translation, Qt::KeyboardModifiers modifiers)
{
    if (!model_)
        return;
    SceneAdjustment::Input input;
    input.edge = edge;
    input.duration = step_.duration;
    input.start = start_;
    input.scale = scale_;
    input.fps = model_->exportSettings().fps;
    input.anchor = draft_ ? draft_->position : model_->playhead();
    input.translation = translation;
    input.shift = modifiers.testFlag(Qt::ShiftModifier);
    input.alt = modifiers.testFlag(Qt::AltModifier);
    draft_ = SceneAdjustment::propose(input);
    layOutline();
    head_->update();
    tail_->update();
    if (model_->isPlaying())
        model_->pause();
    model_->seek(start_ + draft_->peek(step_.duration, input.fps));
}

void SceneHandles::end()
{
    if (!draft_ || !model_)
        return;
    const SceneAdjustment done = *draft_;
    draft_.reset();
    layOutline();
    head_->update();
    tail_->update();
    model_->seek(done.position);
    model_->adjustScene(step_.id, done.edge, done.duration, done.retime);
}

void SceneHandles::layOutline()
{
    if (!draft_) {
        hide();
        return;
    }
    const double width = block_.width();
    const SceneAdjustment::Extent extent = draft_->extent(width, scale_);
    const double left = std::min({extent.x, 0.0});
    const double right = std::max({extent.x + extent.width, width, 95.0});
    const QPoint origin = block_.pos();
    setGeometry(QRect(origin.x() + int(std::floor(left)) - room, origin.y() + int(labelTop) - room,
        int(std::ceil(right - left)) + 2 * room, int(BlockLook::height - labelTop) + 2 * room));
    show();
    raise();
    update();
}

void SceneHandles::paintEvent(QPaintEvent*)
{
    if (!draft_)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(block_.pos() - pos());
    const double width = block_.width();
    const double height = BlockLook::height;
    const SceneAdjustment::Extent extent = draft_->extent(width, scale_);
    const bool head = draft_->edge == SceneTrim::Edge::head;

    const double cut = std::max(width - extent.width, 0.0);
    if (cut > 0) {
        QPainterPath shade;
        shade.addRoundedRect(QRectF(head ? 0 : extent.width, 0, cut, height), extentRadius, extentRadius);
        painter.fillPath(shade, withOpacity(Qt::black, 0.48));
    }
    const QRectF outline(extent.x, 0, extent.width, height);
    QPainterPath shape;
    shape.addRoundedRect(outline, extentRadius, extentRadius);
    painter.fillPath(shape, withOpacity(Theme::accent(), 0.12));
    painter.setPen(QPen(Theme::accent(), 2.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(outline.adjusted(1.25, 1.25, -1.25, -1.25), extentRadius - 1.25, extentRadius - 1.25);
    paintGrip(painter, QRectF(extent.x, 0, SceneGrip::width, height));
    paintGrip(painter, QRectF(extent.x + extent.width - SceneGrip::width, 0, SceneGrip::width, height));

    const QString text = draft_->label();
    const QFont font = labelFont();
    const double textWidth = QFontMetricsF(font).horizontalAdvance(text);
    const double x = std::max(std::min(extent.x + extent.width * 0.5 - 46, width - 95), 0.0);
    const QRectF label(x, labelTop, textWidth + 2 * labelPadding, labelHeight);
    QPainterPath shadow;
    shadow.addRoundedRect(label.translated(0, 1).adjusted(-1, -1, 1, 1), 6, 6);
    painter.fillPath(shadow, withOpacity(Qt::black, 0.15));
    QPainterPath back;
    back.addRoundedRect(label, 5, 5);
    painter.fillPath(back, Theme::action());
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(label, Qt::AlignCenter | Qt::TextSingleLine, text);
}

} // namespace kestrava
