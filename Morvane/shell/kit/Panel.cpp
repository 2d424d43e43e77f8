#include "shell/kit/Panel.h"

#include "shell/kit/Shadows.h"

#include <QChildEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kestrava {

// Above the content: what lies outside the rounded corners, then the border.
class Panel::Corners : public QWidget {
public:
    explicit Corners(Panel& panel)
        : QWidget(&panel)
        , panel_(panel)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF frame = panel_.panelRect();
        QPainterPath inside;
        inside.addRoundedRect(frame, radius, radius);
        QPainterPath square;
        square.addRect(frame);
        p.fillPath(square.subtracted(inside), panel_.behind_.now());
        p.setPen(QPen(Theme::hairline(), 0.65));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(frame.adjusted(0.325, 0.325, -0.325, -0.325), radius - 0.325, radius - 0.325);
    }

private:
    Panel& panel_;
};

Panel::Panel(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(shadowRoom);
    layout->setSpacing(0);
    corners_ = new Corners(*this);
}

void Panel::setContent(QWidget* content)
{
    if (content_)
        content_->deleteLater();
    content_ = content;
    layout()->addWidget(content);
    corners_->raise();
}

void Panel::setBehind(ThemeColour behind)
{
    behind_ = behind;
    corners_->update();
}

QRectF Panel::panelRect() const
{
    return QRectF(rect()).marginsRemoved(QMarginsF(shadowRoom));
}

void Panel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = panelRect();
    Shadows::paint(p, frame, radius, 2, QColor(0, 0, 0, 14), QPointF(0, 1));
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::panel());
    p.drawRoundedRect(frame, radius, radius);
}

void Panel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    corners_->setGeometry(rect());
}

void Panel::childEvent(QChildEvent* event)
{
    QWidget::childEvent(event);
    if (event->type() == QEvent::ChildAdded && corners_ && event->child() != corners_ && event->child()->isWidgetType())
        corners_->raise();
}

Panel* vudovaPanel(QWidget* content)
{
    auto* panel = new Panel;
    panel->setContent(content);
    return panel;
}

} // namespace kestrava
