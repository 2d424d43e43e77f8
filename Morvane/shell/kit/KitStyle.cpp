#include "shell/kit/KitStyle.h"

#include "shell/Theme.h"
#include "shell/kit/Paint.h"
#include "shell/kit/Symbols.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

#include <algorithm>

namespace kestrava {

namespace {

constexpr const char* destructive = "kitDestructive";
constexpr const char* overlaid = "kitOverlaid";
constexpr int chevronArea = 22;
constexpr int thumbMinimum = 24;

} // namespace

KitStyle::KitStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

void KitStyle::markDestructive(QAction& action)
{
    action.setProperty(destructive, true);
}

void KitStyle::overlayScrollBars(QAbstractScrollArea& area)
{
    for (QScrollBar* bar : {area.horizontalScrollBar(), area.verticalScrollBar()})
        bar->setProperty(overlaid, true);
}

void KitStyle::drawControl(
    ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    if (element == CE_MenuItem) {
        const auto* menu = qobject_cast<const QMenu*>(widget);
        const QAction* action = menu ? menu->actionAt(option->rect.center()) : nullptr;
        if (action && action->property(destructive).toBool() && action->isEnabled()) {
            QStyleOptionMenuItem item = *qstyleoption_cast<const QStyleOptionMenuItem*>(option);
            for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
                item.palette.setColor(role, Theme::danger());
            QProxyStyle::drawControl(element, &item, painter, widget);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void KitStyle::drawComplexControl(
    ComplexControl control, const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const
{
    if (control == CC_ComboBox) {
        const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
        if (combo && !combo->editable) {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setOpacity(combo->state & State_Enabled ? 1 : 0.4);
            const QRectF box = QRectF(combo->rect).adjusted(0.5, 0.5, -0.5, -0.5);
            painter->setPen(QPen(Theme::hairline(), 1));
            painter->setBrush(combo->state & State_MouseOver ? Theme::cardHover() : Theme::card());
            painter->drawRoundedRect(box, 7, 7);
            if (combo->state & State_HasFocus && combo->state & State_KeyboardFocusChange) {
                painter->setPen(QPen(withOpacity(Theme::accent(), 0.6), 2));
                painter->setBrush(Qt::NoBrush);
                painter->drawRoundedRect(box.adjusted(1, 1, -1, -1), 6, 6);
            }
            const QRect arrow = subControlRect(CC_ComboBox, combo, SC_ComboBoxArrow, widget);
            Symbols::paint(*painter, QRectF(arrow.center().x() - 5, arrow.center().y() - 5, 10, 10), u"chevron.down",
                Theme::muted());
            painter->restore();
            return;
        }
    }
    if (control == CC_ScrollBar) {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (bar) {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            const QRectF thumb
                = QRectF(subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget)).adjusted(2, 2, -2, -2);
            const bool active = bar->state & State_MouseOver || bar->activeSubControls & SC_ScrollBarSlider;
            painter->setBrush(withOpacity(Theme::muted(), active ? 0.7 : 0.45));
            const double round = std::min(thumb.width(), thumb.height()) / 2;
            if (bar->maximum > bar->minimum)
                painter->drawRoundedRect(thumb, round, round);
            painter->restore();
            return;
        }
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

QRect KitStyle::subControlRect(
    ComplexControl control, const QStyleOptionComplex* option, SubControl part, const QWidget* widget) const
{
    if (control == CC_ComboBox) {
        const QRect whole = option->rect;
        switch (part) {
        case SC_ComboBoxFrame:
            return whole;
        case SC_ComboBoxArrow:
            return visualRect(option->direction, whole,
                QRect(whole.right() - chevronArea + 1, whole.top(), chevronArea, whole.height()));
        case SC_ComboBoxEditField:
            return visualRect(option->direction, whole, whole.adjusted(9, 0, -chevronArea, 0));
        case SC_ComboBoxListBoxPopup:
            return whole;
        default:
            break;
        }
    }
    if (control == CC_ScrollBar) {
        if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
            const QRect whole = bar->rect;
            const bool across = bar->orientation == Qt::Horizontal;
            const int length = across ? whole.width() : whole.height();
            const qint64 range = qint64(bar->maximum) - bar->minimum;
            int thumb = range > 0 ? int(qint64(bar->pageStep) * length / (range + bar->pageStep)) : length;
            thumb = std::clamp(thumb, std::min(thumbMinimum, length), length);
            const int start = sliderPositionFromValue(
                bar->minimum, bar->maximum, bar->sliderPosition, length - thumb, bar->upsideDown);
            const auto span = [&](int from, int size) {
                return across ? QRect(whole.x() + from, whole.y(), size, whole.height())
                              : QRect(whole.x(), whole.y() + from, whole.width(), size);
            };
            QRect rect;
            switch (part) {
            case SC_ScrollBarGroove:
                rect = whole;
                break;
            case SC_ScrollBarSlider:
                rect = span(start, thumb);
                break;
            case SC_ScrollBarSubPage:
                rect = span(0, start);
                break;
            case SC_ScrollBarAddPage:
                rect = span(start + thumb, length - start - thumb);
                break;
            default:
                // No step buttons and no first or last buttons.
                return {};
            }
            return visualRect(bar->direction, whole, rect);
        }
    }
    return QProxyStyle::subControlRect(control, option, part, widget);
}

QSize KitStyle::sizeFromContents(
    ContentsType type, const QStyleOption* option, const QSize& size, const QWidget* widget) const
{
    if (type == CT_ComboBox) {
        const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
        if (combo && !combo->editable)
            return {size.width() + 9 + chevronArea, comboHeight};
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

int KitStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    if (metric == PM_ScrollBarExtent)
        return scrollBarBreadth;
    if (metric == PM_ScrollBarSliderMin)
        return thumbMinimum;
    // The area asks its bar how far it may lie over the viewport.
    if (metric == PM_ScrollView_ScrollBarOverlap && widget && widget->property(overlaid).toBool())
        return scrollBarBreadth;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int KitStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* data) const
{
    // The list opens under the box, as the kit's menus do, rather than over the current entry.
    if (hint == SH_ComboBox_Popup)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, data);
}

} // namespace kestrava
