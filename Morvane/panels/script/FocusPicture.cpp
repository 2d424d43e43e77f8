/*
 * Paints a picture with a marker and reports left presses and drags through moved(). The marker
 * does not follow the mouse by itself: focus_ changes in setFocusPoint(), so the receiver of the
 * signal has to call that. centred() likewise only asks for a change.
 */
#include "panels/script/FocusPicture.h"

#include "panels/script/ShotNames.h"
#include "shell/kit/AccessibleControl.h"
#include "shell/kit/Symbols.h"

#include <QAction>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace kestrava {

namespace {

constexpr double markSide = 24;

} // namespace

FocusPicture::FocusPicture(QWidget* parent)
    : QWidget(parent)
{
    AccessibleControl control;
    control.role = QAccessible::Graphic;
    // Evaluated when asked for, so it reports the current focus.
    control.value = [this] { return ShotNames::focusValue(focus_.x(), focus_.y()); };
    control.actions = {{QStringLiteral("Center focus"), [this] { Q_EMIT centred(); }}};
    AccessibleControl::install(*this, std::move(control));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setToolTip(QStringLiteral("Click the subject to move the focus"));
    setAccessibleName(QStringLiteral("Scene focus"));
    setCursor(Qt::CrossCursor);
    auto* centre = new QAction(QStringLiteral("Center focus"), this);
    connect(centre, &QAction::triggered, this, &FocusPicture::centred);
    addAction(centre);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void FocusPicture::setPicture(const QImage& picture)
{
    // Compares identity, not pixels: a shared copy is skipped, while the same picture loaded again
    // counts as new.
    if (picture_.cacheKey() == picture.cacheKey())
        return;
    picture_ = picture;
    // A new shape changes heightForWidth(), so the layout has to ask again.
    updateGeometry();
    update();
}

void FocusPicture::setFocusPoint(QPointF focus)
{
    if (focus_ == focus)
        return;
    focus_ = focus;
    update();
}

int FocusPicture::heightForWidth(int width) const
{
    if (picture_.isNull() || picture_.width() <= 0)
        return 0;
    // A 1920 by 1080 picture at width 240 gives 135. The cast keeps the division from truncating.
    return int(std::round(double(width) * picture_.height() / picture_.width()));
}

QSize FocusPicture::sizeHint() const
{
    return {240, heightForWidth(240)};
}

void FocusPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF face(rect());
    QPainterPath clip;
    clip.addRoundedRect(face, 5, 5);
    p.save();
    p.setClipPath(clip);
    p.drawImage(face, picture_);
    // Ends the clipping, so the rounded corners do not cut a marker near them.
    p.restore();
    const QPointF centre(focus_.x() * face.width(), focus_.y() * face.height());
    const QRectF mark(centre.x() - markSide / 2, centre.y() - markSide / 2, markSide, markSide);
    // A dark copy one pixel lower keeps the white marker visible on bright pictures.
    Symbols::paint(p, mark.translated(0, 1), u"scope", QColor(0, 0, 0, 140));
    Symbols::paint(p, mark, u"scope", Qt::white);
}

void FocusPicture::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    Q_EMIT moved(ShotNames::focus(event->position(), size()));
}

void FocusPicture::mouseMoveEvent(QMouseEvent* event)
{
    // Move events carry the held buttons in buttons(); their button() is always NoButton.
    if (event->buttons() & Qt::LeftButton)
        Q_EMIT moved(ShotNames::focus(event->position(), size()));
}

} // namespace kestrava
