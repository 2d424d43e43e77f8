#include "shell/kit/KitButton.h"

#include "shell/kit/Fonts.h"
#include "shell/kit/Mnemonic.h"
#include "shell/kit/Motion.h"
#include "shell/kit/Paint.h"
#include "shell/kit/Shadows.h"
#include "shell/kit/Spinner.h"
#include "shell/kit/Symbols.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kestrava {

namespace {

// Room around a primary button for its shadow.
constexpr QMarginsF primaryShadow{2, 1, 2, 3};

template <class... F> struct Overloaded : F... {
    using F::operator()...;
};

QColor brighter(const QColor& colour, double amount)
{
    const auto up = [amount](float c) { return std::min(1.0F, c + static_cast<float>(amount)); };
    return QColor::fromRgbF(up(colour.redF()), up(colour.greenF()), up(colour.blueF()), colour.alphaF());
}

} // namespace

KitButton::KitButton(ButtonStyle style, QWidget* parent)
    : QAbstractButton(parent)
    , style_(std::move(style))
{
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    for (QVariantAnimation* animation : {&hover_, &press_}) {
        animation->setStartValue(0.0);
        animation->setEndValue(0.0);
        connect(animation, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    }
    connect(this, &QAbstractButton::pressed, this, [this] { Motion::animate(press_, 1, Theme::quick); });
    connect(this, &QAbstractButton::released, this, [this] { Motion::animate(press_, 0, Theme::quick); });
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (menu_)
            menu_->popup(mapToGlobal(QPoint(0, height())));
    });
    restyle();
}

KitButton::KitButton(ButtonStyle style, const QString& text, QWidget* parent)
    : KitButton(std::move(style), parent)
{
    setLabel(text);
}

void KitButton::setLabel(const QString& text)
{
    setText(Mnemonic::escaped(text));
}

QString KitButton::label() const
{
    return Mnemonic::shown(text());
}

void KitButton::setButtonStyle(ButtonStyle style)
{
    style_ = std::move(style);
    restyle();
}

void KitButton::setActive(bool active)
{
    if (auto* icon = std::get_if<IconButtonStyle>(&style_); icon && icon->active != active) {
        icon->active = active;
        update();
    }
}

void KitButton::setSymbol(const QString& name, std::optional<ThemeColour> tint, double points)
{
    leading_ = {name, tint, points};
    updateGeometry();
    update();
}

void KitButton::setTrailingSymbol(const QString& name, std::optional<ThemeColour> tint, double points)
{
    trailing_ = {name, tint, points};
    updateGeometry();
    update();
}

void KitButton::setLabelColour(std::optional<ThemeColour> colour)
{
    labelColour_ = colour;
    update();
}

void KitButton::setSpacing(double spacing)
{
    spacing_ = spacing;
    updateGeometry();
    update();
}

void KitButton::setMenu(QMenu* menu)
{
    menu_ = menu;
    if (menu)
        menu->setParent(this, menu->windowFlags());
}

void KitButton::restyle()
{
    std::visit(Overloaded{
                   [this](const PrimaryButtonStyle&) { setFont(Fonts::text(13, QFont::DemiBold)); },
                   [this](const QuietButtonStyle&) { setFont(Fonts::text(12.5, QFont::Medium)); },
                   [this](const IconButtonStyle&) { setFont(Fonts::text(12, QFont::Medium)); },
                   [this](const PlainButtonStyle&) { setFont(Fonts::text(12, QFont::Medium)); },
               },
        style_);
    updateGeometry();
    update();
}

double KitButton::markSide(const Mark& mark) const
{
    if (mark.name.isEmpty() && !(busy_ && &mark == &leading_))
        return 0;
    const double points = mark.points > 0 ? mark.points : font().pixelSize();
    return Symbols::side(points);
}

double KitButton::contentWidth() const
{
    const double textWidth = text().isEmpty() ? 0 : QFontMetricsF(font()).horizontalAdvance(label());
    double width = 0;
    int items = 0;
    for (const double part : {markSide(leading_), textWidth, markSide(trailing_)}) {
        if (part <= 0)
            continue;
        width += part;
        ++items;
    }
    return width + spacing_ * std::max(0, items - 1);
}

QSize KitButton::sizeHint() const
{
    const double content = contentWidth();
    const double lineHeight = std::max({QFontMetricsF(font()).height(), markSide(leading_), markSide(trailing_)});
    const QSizeF size
        = std::visit(Overloaded{
                         [&](const PrimaryButtonStyle& s) {
                             return QSizeF(content + 28 + primaryShadow.left() + primaryShadow.right(),
                                 s.height + primaryShadow.top() + primaryShadow.bottom());
                         },
                         [&](const QuietButtonStyle& s) { return QSizeF(content + 24, s.height); },
                         [&](const IconButtonStyle& s) { return QSizeF(std::max(s.size, content + 8), s.size); },
                         [&](const PlainButtonStyle&) { return QSizeF(content, lineHeight); },
                     },
            style_);
    return QSize(static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height())));
}

QRectF KitButton::face() const
{
    const QRectF all = rect();
    if (std::holds_alternative<PrimaryButtonStyle>(style_))
        return all.marginsRemoved(primaryShadow);
    if (const auto* icon = std::get_if<IconButtonStyle>(&style_)) {
        const double width = std::max(icon->size, std::min(all.width(), contentWidth() + 8));
        QRectF square(0, 0, width, icon->size);
        square.moveCenter(all.center());
        return square;
    }
    return all;
}

void KitButton::setBusy(bool busy)
{
    if (busy_ == busy)
        return;
    busy_ = busy;
    if (busy_ && isVisible())
        spin_.start(1000 / Spinner::spokes, this);
    else
        spin_.stop();
    updateGeometry();
    update();
}

void KitButton::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != spin_.timerId()) {
        QAbstractButton::timerEvent(event);
        return;
    }
    if (Motion::reduced())
        return;
    spinStep_ = (spinStep_ + 1) % Spinner::spokes;
    update();
}

void KitButton::showEvent(QShowEvent* event)
{
    QAbstractButton::showEvent(event);
    if (busy_)
        spin_.start(1000 / Spinner::spokes, this);
}

void KitButton::hideEvent(QHideEvent* event)
{
    QAbstractButton::hideEvent(event);
    spin_.stop();
}

bool KitButton::hitButton(const QPoint& position) const
{
    if (std::holds_alternative<PrimaryButtonStyle>(style_)) {
        QPainterPath hit;
        hit.addRoundedRect(face(), 8, 8);
        return hit.contains(position);
    }
    return face().contains(position);
}

QColor KitButton::labelColour() const
{
    if (labelColour_)
        return labelColour_->now();
    const double hover = hover_.currentValue().toDouble();
    return std::visit(Overloaded{
                          [](const PrimaryButtonStyle&) { return QColor(Qt::white); },
                          [](const QuietButtonStyle&) { return Theme::text(); },
                          [&](const IconButtonStyle& s) {
                              if (s.active)
                                  return Theme::accent();
                              return mix(Theme::muted(), Theme::text(), isEnabled() ? hover : 0);
                          },
                          [](const PlainButtonStyle& s) { return s.colour ? s.colour->now() : Theme::text(); },
                      },
        style_);
}

void KitButton::paintFace(QPainter& p, const QRectF& f) const
{
    const double hover = isEnabled() ? hover_.currentValue().toDouble() : 0;
    const double press = press_.currentValue().toDouble();
    std::visit(Overloaded{
                   [&](const PrimaryButtonStyle& s) {
                       const QColor tint = s.tint.now();
                       Shadows::paint(p, f, 9, 2, withOpacity(tint, 0.18 * (1 - press)), QPointF(0, 1.25));
                       const QColor base = brighter(tint, 0.07 * hover);
                       QLinearGradient gradient(f.topLeft(), f.bottomLeft());
                       gradient.setColorAt(0, brighter(base, 0.06));
                       gradient.setColorAt(1, base);
                       p.setPen(Qt::NoPen);
                       p.setBrush(gradient);
                       p.drawRoundedRect(f, 9, 9);
                       p.setPen(QPen(withOpacity(Qt::white, 0.18), 1));
                       p.setBrush(Qt::NoBrush);
                       p.drawRoundedRect(f.adjusted(0.5, 0.5, -0.5, -0.5), 8.5, 8.5);
                   },
                   [&](const QuietButtonStyle&) {
                       const QColor fill = isDown() ? Theme::panel() : mix(Theme::card(), Theme::cardHover(), hover);
                       p.setPen(QPen(Theme::hairline(), 1));
                       p.setBrush(fill);
                       p.drawRoundedRect(f.adjusted(0.5, 0.5, -0.5, -0.5), 7.5, 7.5);
                   },
                   [&](const IconButtonStyle& s) {
                       const double idle = s.active ? 0.055 : 0;
                       const double opacity = isDown() ? 0.14 : idle + (0.075 - idle) * hover;
                       if (opacity <= 0)
                           return;
                       p.setPen(Qt::NoPen);
                       p.setBrush(withOpacity(Theme::text(), opacity));
                       p.drawRoundedRect(f, 6, 6);
                   },
                   [&](const PlainButtonStyle&) {},
               },
        style_);
}

void KitButton::paintLabel(QPainter& p, const QRectF& f) const
{
    const QColor colour = labelColour();
    const double width = contentWidth();
    double x = std::visit(Overloaded{
                              [&](const PlainButtonStyle&) { return f.left(); },
                              [&](const auto&) { return f.center().x() - width / 2; },
                          },
        style_);
    const auto mark = [&](const Mark& m) {
        const double side = markSide(m);
        if (side <= 0)
            return;
        const QRectF box(x, f.center().y() - side / 2, side, side);
        if (busy_ && &m == &leading_)
            Spinner::paintSpokes(p, box.center(), side, colour, spinStep_);
        else
            Symbols::paint(p, box, m.name, m.tint ? m.tint->now() : colour);
        x += side + spacing_;
    };
    mark(leading_);
    if (!text().isEmpty()) {
        const double available = f.right() - x - (markSide(trailing_) > 0 ? markSide(trailing_) + spacing_ : 0);
        const QFontMetricsF metrics(font());
        const QString shown = metrics.elidedText(label(), Qt::ElideRight, std::max(0.0, available));
        const double textWidth = metrics.horizontalAdvance(shown);
        p.setPen(colour);
        p.setFont(font());
        p.drawText(QRectF(x, f.top(), textWidth + 1, f.height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
        x += textWidth + spacing_;
    }
    mark(trailing_);
}

void KitButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool primary = std::holds_alternative<PrimaryButtonStyle>(style_);
    const bool icon = std::holds_alternative<IconButtonStyle>(style_);
    p.setOpacity(isEnabled() ? 1 : (icon ? 0.35 : 0.4));
    if (std::holds_alternative<PlainButtonStyle>(style_) && isDown())
        p.setOpacity(0.7);
    const QRectF f = face();
    if (primary) {
        const double scale = 1 - 0.026 * press_.currentValue().toDouble();
        p.translate(f.center());
        p.scale(scale, scale);
        p.translate(-f.center());
    }
    paintFace(p, f);
    paintLabel(p, f);
    if (hasFocus() && keyboardFocus_) {
        p.setOpacity(1);
        p.setPen(QPen(withOpacity(Theme::accent(), 0.6), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(f.adjusted(1, 1, -1, -1), 6, 6);
    }
}

void KitButton::enterEvent(QEnterEvent* event)
{
    hovered_ = true;
    Motion::animate(hover_, 1, Theme::quick);
    QAbstractButton::enterEvent(event);
}

void KitButton::leaveEvent(QEvent* event)
{
    hovered_ = false;
    Motion::animate(hover_, 0, Theme::quick);
    QAbstractButton::leaveEvent(event);
}

void KitButton::focusInEvent(QFocusEvent* event)
{
    keyboardFocus_ = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(event);
}

void KitButton::focusOutEvent(QFocusEvent* event)
{
    keyboardFocus_ = false;
    QAbstractButton::focusOutEvent(event);
}

void KitButton::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::EnabledChange)
        update();
}

} // namespace kestrava
