#include "shell/RailButton.h"

#include "shell/Theme.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/Mnemonic.h"
#include "shell/kit/Motion.h"
#include "shell/kit/Symbols.h"

#include <QPainter>
#include <QPainterPath>

namespace kestrava {

namespace {

constexpr int faceWidth = 58;
constexpr double cornerRadius = 12;

} // namespace

RailButton::RailButton(const QString& label, const QString& symbol, QWidget* parent)
    : QAbstractButton(parent)
    , symbol_(symbol)
{
    setText(Mnemonic::escaped(label));
    setAccessibleName(label);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    hover_.setStartValue(0.0);
    hover_.setEndValue(0.0);
    connect(&hover_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

void RailButton::setSymbol(const QString& symbol)
{
    if (symbol_ != symbol) {
        symbol_ = symbol;
        update();
    }
}

void RailButton::setActive(bool active)
{
    if (active_ != active) {
        active_ = active;
        update();
    }
}

void RailButton::setCompact(bool compact)
{
    if (compact_ != compact) {
        compact_ = compact;
        updateGeometry();
        update();
    }
}

QSize RailButton::sizeHint() const
{
    return {faceWidth, 53};
}

QSize RailButton::minimumSizeHint() const
{
    return {faceWidth, compact_ ? 33 : 39};
}

void RailButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    Motion::animate(hover_, 1, Theme::quick);
}

void RailButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    Motion::animate(hover_, 0, Theme::quick);
}

void RailButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face = QRectF(rect()).adjusted(0, 0, 0, 0);
    const double hover = active_ ? 0 : hover_.currentValue().toDouble();
    QColor fill = Theme::card();
    if (!active_) {
        fill = Theme::text();
        fill.setAlphaF(0.055F * float(hover));
    }
    QPainterPath background;
    background.addRoundedRect(face, cornerRadius, cornerRadius);
    painter.fillPath(background, fill);

    QColor content = active_ ? Theme::accent() : Theme::muted();
    if (!active_ && hover > 0) {
        const QColor text = Theme::text();
        const auto mix = [hover](float from, float to) { return from + (to - from) * float(hover); };
        content = QColor::fromRgbF(
            mix(content.redF(), text.redF()), mix(content.greenF(), text.greenF()), mix(content.blueF(), text.blueF()));
    }
    if (!isEnabled())
        content.setAlphaF(0.45F);
    const double iconPoints = compact_ ? 15 : 17;
    const double iconBox = compact_ ? 17 : 21;
    const double gap = compact_ ? 2 : 5;
    const QFont font = Fonts::text(10.5, QFont::Medium);
    const double labelHeight = QFontMetricsF(font).height();
    const double top = face.center().y() - (iconBox + gap + labelHeight) / 2;
    Symbols::paint(painter,
        QRectF(face.center().x() - iconPoints / 2, top + (iconBox - iconPoints) / 2, iconPoints, iconPoints), symbol_,
        content);
    painter.setFont(font);
    painter.setPen(content);
    painter.drawText(QRectF(face.left(), top + iconBox + gap, face.width(), labelHeight),
        Qt::AlignHCenter | Qt::AlignTop, Mnemonic::shown(text()));
}

} // namespace kestrava
