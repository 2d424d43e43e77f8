#include "shell/kit/Popover.h"

#include "shell/Theme.h"
#include "shell/kit/RefreshHub.h"
#include "shell/kit/Shadows.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <utility>

namespace kestrava {

namespace {

constexpr double cornerRadius = 12;
constexpr int gap = 6;
// Room around the rounded panel for its shadow.
constexpr int shadowRoom = 10;

} // namespace

Popover::Popover(QWidget* window)
    : QWidget(window, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(shadowRoom, shadowRoom, shadowRoom, shadowRoom);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

Popover::~Popover()
{
    dismissed();
}

void Popover::setContent(QWidget* content)
{
    if (content_)
        content_->deleteLater();
    content_ = content;
    layout()->addWidget(content);
}

void Popover::setHideHook(std::function<void()> hook)
{
    hideHook_ = std::move(hook);
}

void Popover::closeWhen(RefreshHub& hub, const EditorChanges& reads, std::function<bool()> closing)
{
    hub.watch(this, reads, [this, closing = std::move(closing)] {
        if (open_ && closing())
            close();
    });
}

void Popover::open(const QWidget& anchor, Edge edge)
{
    open(QRect(anchor.mapToGlobal(QPoint(0, 0)), anchor.size()), edge);
}

void Popover::open(const QRect& anchorOnScreen, Edge edge)
{
    anchor_ = anchorOnScreen;
    edge_ = edge;
    open_ = true;
    adjustSize();
    place();
    show();
    activateWindow();
}

void Popover::place()
{
    const QSize size = sizeHint().expandedTo(minimumSize());
    const QScreen* screen = QGuiApplication::screenAt(anchor_.center());
    const QRect area = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), QSize(1 << 15, 1 << 15));
    // The panel's own rectangle sits `gap` from the anchor; the widget reaches `shadowRoom` further.
    const auto at = [&](Edge edge) {
        switch (edge) {
        case Edge::below:
            return QPoint(anchor_.center().x() - size.width() / 2, anchor_.bottom() + 1 + gap - shadowRoom);
        case Edge::above:
            return QPoint(anchor_.center().x() - size.width() / 2, anchor_.top() - gap + shadowRoom - size.height());
        case Edge::trailing:
            return QPoint(anchor_.right() + 1 + gap - shadowRoom, anchor_.center().y() - size.height() / 2);
        case Edge::leading:
            return QPoint(anchor_.left() - gap + shadowRoom - size.width(), anchor_.center().y() - size.height() / 2);
        }
        return QPoint();
    };
    const auto opposite = [](Edge edge) {
        switch (edge) {
        case Edge::below:
            return Edge::above;
        case Edge::above:
            return Edge::below;
        case Edge::trailing:
            return Edge::leading;
        case Edge::leading:
            return Edge::trailing;
        }
        return edge;
    };
    QPoint corner = at(edge_);
    if (!area.contains(QRect(corner, size)) && area.contains(QRect(at(opposite(edge_)), size)))
        corner = at(opposite(edge_));
    corner.setX(std::clamp(
        corner.x(), area.left() - shadowRoom, std::max(area.left(), area.right() + 1 - size.width() + shadowRoom)));
    corner.setY(std::clamp(
        corner.y(), area.top() - shadowRoom, std::max(area.top(), area.bottom() + 1 - size.height() + shadowRoom)));
    setGeometry(QRect(corner, size));
}

bool Popover::event(QEvent* event)
{
    // The content grew or shrank: stay beside the rectangle the popover opened at.
    if (event->type() == QEvent::LayoutRequest && open_) {
        const bool handled = QWidget::event(event);
        place();
        return handled;
    }
    return QWidget::event(event);
}

void Popover::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF panel = QRectF(rect()).adjusted(shadowRoom, shadowRoom, -shadowRoom, -shadowRoom);
    Shadows::paint(
        p, panel, cornerRadius, 8, QColor(0, 0, 0, Theme::appearance() == Appearance::dark ? 110 : 45), QPointF(0, 3));
    p.setPen(QPen(Theme::hairline(), 1));
    p.setBrush(Theme::panel());
    p.drawRoundedRect(panel.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius - 0.5, cornerRadius - 0.5);
}

void Popover::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Popover::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    dismissed();
}

void Popover::dismissed()
{
    if (!open_)
        return;
    open_ = false;
    if (hideHook_)
        hideHook_();
}

} // namespace kestrava
