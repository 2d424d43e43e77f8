#include "panels/timeline/StepBlock.h"

#include "editor/VudovaModel.h"
#include "panels/timeline/SceneHandles.h"
#include "panels/timeline/TimelineGeometry.h"
#include "shell/kit/ActionSymbol.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/Motion.h"
#include "shell/kit/Paint.h"
#include "shell/kit/RefreshHub.h"
#include "shell/kit/StoryboardPicture.h"
#include "shell/kit/Symbols.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace kestrava {

namespace {

constexpr double badgeRoom = 5;
constexpr double rowPadding = 8;
constexpr double rowSpacing = 6;

} // namespace

BlockLook BlockLook::of(double width, bool selected, bool hovered, bool failed)
{
    BlockLook look;
    look.border = failed ? Theme::danger()
        : selected       ? Theme::accent()
        : hovered        ? Theme::picture()
                         : Theme::hairline();
    look.borderWidth = selected ? 2.5 : hovered ? 1.5 : 1;
    look.badge = width > 54;
    look.badgeLead = width > 64 && selected ? 7 : 0;
    look.symbol = width > 28;
    look.title = width > 72;
    return look;
}

bool BlockLook::grips(double width, bool emphasised, bool recording, bool review, bool playing, bool locked)
{
    return emphasised && width >= 46 && recording && review && !playing && !locked;
}

double BlockLook::width(double scale, double duration)
{
    return std::max(scale * duration - 3, 4.0);
}

StepBlock::StepBlock(VudovaModel& model, RefreshHub& hub, QWidget& canvas)
    : QWidget(&canvas)
    , model_(&model)
    , canvas_(canvas)
{
    setFixedHeight(int(BlockLook::height));
    setAttribute(Qt::WA_Hover);
    handles_ = new SceneHandles(model, *this, canvas);
    change_.setStartValue(0.0);
    change_.setEndValue(1.0);
    connect(&change_, &QVariantAnimation::valueChanged, this, [this] { update(); });

    using P = EditorProperty;
    hub.watch(this,
        {{P::selectedStepID, P::stepStatus, P::isPlaying, P::recording, P::mode}, {EditorDerived::scriptLocked}},
        [this] { refresh(); });
    hub.watch(this, {{P::strips, P::thumbnails, P::script, P::regions, P::settings, P::recording}},
        [this] { refreshFrames(); });
}

StepBlock::~StepBlock()
{
    delete handles_;
}

void StepBlock::place(const DemoStep& step, double start, double scale)
{
    const bool framesMove = step.id != step_.id || step.duration != step_.duration || step.action != step_.action;
    step_ = step;
    start_ = start;
    scale_ = scale;
    setGeometry(TimelineGeometry::points(TimelineGeometry::inset + start * scale),
        int(TimelineGeometry::band(TrackRow::scenes).y),
        TimelineGeometry::points(BlockLook::width(scale, step.duration)), int(BlockLook::height));
    // Names and tips send events when set, so only changed ones are.
    if (const QString name = step.title(); name != accessibleName())
        setAccessibleName(name);
    if (model_)
        if (const QString tip = model_->sceneTitle(step) + QStringLiteral(" · Drag to skim · Double-click to edit");
            tip != toolTip())
            setToolTip(tip);
    handles_->place(step, start, scale);
    if (framesMove || frames_.empty())
        refreshFrames();
    refresh();
}

bool StepBlock::selected() const
{
    return model_ && model_->selectedStepID() == step_.id;
}

BlockLook StepBlock::look() const
{
    bool failed = false;
    if (model_) {
        const auto status = model_->stepStatus().find(step_.id);
        failed = status != model_->stepStatus().end() && status->second.kind == StepStatus::Kind::failed;
    }
    return BlockLook::of(width(), selected(), hovered_, failed);
}

void StepBlock::refresh()
{
    if (!model_)
        return;
    const VudovaModel& model = *model_;
    handles_->setGripsShown(BlockLook::grips(width(), selected() || hovered_, model.recording().has_value(),
        model.mode() == EditorMode::review, model.isPlaying(), model.scriptLocked()));
    follow();
}

void StepBlock::follow()
{
    const BlockLook target = look();
    if (target.border == toBorder_ && target.borderWidth == toWidth_)
        return;
    const double t = change_.state() == QAbstractAnimation::Running ? change_.currentValue().toDouble() : 1.0;
    fromBorder_ = toBorder_.isValid() ? mix(fromBorder_, toBorder_, t) : target.border;
    fromWidth_ = fromWidth_ + (toWidth_ - fromWidth_) * t;
    toBorder_ = target.border;
    toWidth_ = target.borderWidth;
    Motion::replay(change_, Theme::quick, isVisible());
    if (change_.state() != QAbstractAnimation::Running) {
        fromBorder_ = toBorder_;
        fromWidth_ = toWidth_;
    }
    update();
}

void StepBlock::refreshFrames()
{
    std::vector<QImage> pictures;
    std::vector<QRect> crops;
    if (model_) {
        const VudovaModel& model = *model_;
        if (const auto strip = model.strips().find(step_.id); strip != model.strips().end())
            pictures = strip->second;
        else if (const auto thumbnail = model.thumbnails().find(step_.id); thumbnail != model.thumbnails().end())
            pictures = {thumbnail->second};
        crops = model.storyboardCrops(pictures, step_.id, false);
    }
    // A frame cut the same way from the same picture is the one already made.
    std::vector<QImage> frames;
    std::vector<Cut> cuts;
    for (std::size_t j = 0; j < pictures.size(); ++j) {
        const Cut cut{pictures[j].cacheKey(), crops[j]};
        if (j < cuts_.size() && cuts_[j] == cut)
            frames.push_back(frames_[j]);
        else
            frames.push_back(crops[j] == pictures[j].rect() ? pictures[j] : pictures[j].copy(crops[j]));
        cuts.push_back(cut);
    }
    frames_ = std::move(frames);
    cuts_ = std::move(cuts);
    update();
}

void StepBlock::setHovered(bool hovered)
{
    if (hovered == hovered_)
        return;
    hovered_ = hovered;
    refresh();
}

void StepBlock::recheckHover()
{
    const bool over = rect().contains(mapFromGlobal(QCursor::pos()));
    setHovered(over && isVisible() && !QApplication::activePopupWidget());
}

void StepBlock::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const BlockLook look = this->look();
    const QRectF box = rect();
    QPainterPath shape;
    shape.addRoundedRect(box, BlockLook::radius, BlockLook::radius);
    if (frames_.empty()) {
        // The symbol and the title keep clear of the corners: only the pictures need the clip.
        const QColor fill = withOpacity(Theme::picture(), selected() ? 0.17 : 0.085);
        paintInBands(painter, rect(), [&] { painter.fillPath(shape, fill); });
        paintAction(painter, look);
    } else {
        painter.save();
        painter.setClipPath(shape);
        paintFrames(painter, look);
        painter.restore();
    }

    const double t = change_.state() == QAbstractAnimation::Running ? change_.currentValue().toDouble() : 1.0;
    const QColor border = mix(fromBorder_.isValid() ? fromBorder_ : look.border, look.border, t);
    const double line = fromWidth_ + (look.borderWidth - fromWidth_) * t;
    painter.setPen(QPen(border, line));
    painter.setBrush(Qt::NoBrush);
    const double half = line / 2;
    paintInBands(painter, rect(), [&] {
        painter.drawRoundedRect(
            box.adjusted(half, half, -half, -half), BlockLook::radius - half, BlockLook::radius - half);
    });
}

void StepBlock::paintFrames(QPainter& painter, const BlockLook& look)
{
    paintInBands(painter, rect(), [&] { SceneFrames::paint(painter, rect(), frames_); });
    if (!look.badge)
        return;
    const QString text = QString::asprintf("%.1fs", step_.duration);
    const QFont font = Fonts::text(10, QFont::DemiBold);
    const QFontMetricsF metrics(font);
    const QSizeF size(metrics.horizontalAdvance(text) + 10, metrics.height() + 4);
    const QRectF badge(QPointF(badgeRoom + look.badgeLead, height() - badgeRoom - size.height()), size);
    QPainterPath back;
    back.addRoundedRect(badge, 4, 4);
    painter.fillPath(back, withOpacity(Qt::black, 0.7));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(badge, Qt::AlignCenter | Qt::TextSingleLine, text);
}

void StepBlock::paintAction(QPainter& painter, const BlockLook& look)
{
    double x = rowPadding;
    const double right = width() - rowPadding;
    if (look.symbol) {
        const double side = Symbols::side(12);
        Symbols::paint(painter, QRectF(x, (height() - side) / 2, side, side), ActionSymbol::of(step_.action.kind()),
            Theme::picture());
        x += side + rowSpacing;
    }
    if (look.title && model_ && right > x) {
        const QFont font = Fonts::text(12, QFont::Medium);
        painter.setFont(font);
        painter.setPen(Theme::picture());
        const QString title = QFontMetricsF(font).elidedText(model_->sceneTitle(step_), Qt::ElideRight, right - x);
        painter.drawText(
            QRectF(x, 0, right - x, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
    }
}

void StepBlock::enterEvent(QEnterEvent*)
{
    setHovered(true);
}

void StepBlock::leaveEvent(QEvent*)
{
    setHovered(false);
}

void StepBlock::moveEvent(QMoveEvent*)
{
    if (hovered_)
        recheckHover();
}

void StepBlock::resizeEvent(QResizeEvent*)
{
    if (hovered_)
        recheckHover();
}

void StepBlock::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    skim_.press(*event, *this, canvas_);
}

void StepBlock::mouseMoveEvent(QMouseEvent* event)
{
    const auto change = skim_.move(*event, *this, canvas_);
    if (!change || !model_ || model_->scriptLocked())
        return;
    if (model_->isPlaying())
        model_->pause();
    model_->seek((change->location.x() - TimelineGeometry::inset) / scale_);
}

void StepBlock::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    if (skim_.release(*event, *this, canvas_).click && model_)
        model_->selectStep(step_.id);
}

void StepBlock::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseDoubleClickEvent(event);
    if (model_)
        model_->openEditor(step_.id);
}

void StepBlock::contextMenuEvent(QContextMenuEvent* event)
{
    if (!model_ || !menu_)
        return;
    QMenu menu(this);
    menu_(menu, *model_, step_.id);
    setHovered(false);
    menu.exec(event->globalPos());
    recheckHover();
}

} // namespace kestrava
