/*
 * Lays out an address field between a globe button and a go button on a panel it paints itself.
 * The globe only moves focus to the field, while the go button and Return both lead to load. An
 * event filter on the field repaints the outline when focus changes and turns Escape into the
 * escaped() signal.
 */
#include "panels/stage/AddressBox.h"

#include "shell/Theme.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/KitButton.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

namespace kestrava {

AddressBox::AddressBox(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("addressBox"));
    setMaximumWidth(430);
    setFixedHeight(29);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(5);
    globe_ = new KitButton(IconButtonStyle{23, false});
    globe_->setSymbol(QStringLiteral("globe"));
    globe_->setToolTip(QStringLiteral("Website address"));
    globe_->setAccessibleName(QStringLiteral("Website address"));
    field_ = new QLineEdit;
    field_->setFrame(false);
    field_->setFont(Fonts::text(12.5));
    field_->setPlaceholderText(QStringLiteral("Website address"));
    field_->setAccessibleName(QStringLiteral("Website address"));
    // The outline drawn in paintEvent() shows the focus, so the macOS ring is turned off.
    field_->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette palette = field_->palette();
    // Lets the painted panel show through the field.
    palette.setColor(QPalette::Base, Qt::transparent);
    field_->setPalette(palette);
    field_->installEventFilter(this);
    go_ = new KitButton(IconButtonStyle{23, false});
    row->addWidget(globe_);
    row->addWidget(field_, 1);
    row->addWidget(go_);
    // Gives go_ its first symbol and texts, so it must follow the button's creation.
    setCreates(false);
    connect(globe_, &QAbstractButton::clicked, this, [this] { field_->setFocus(Qt::OtherFocusReason); });
    connect(go_, &QAbstractButton::clicked, this, &AddressBox::load);
    connect(field_, &QLineEdit::returnPressed, this, &AddressBox::load);
}

// Changes only the go button's look and wording; the click leads to load in both modes.
void AddressBox::setCreates(bool creates)
{
    go_->setSymbol(creates ? QStringLiteral("arrow.right") : QStringLiteral("arrow.clockwise"));
    const QString help = creates ? QStringLiteral("Create video") : QStringLiteral("Reload website");
    go_->setToolTip(help);
    go_->setAccessibleName(help);
}

bool AddressBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == field_) {
        const auto type = event->type();
        if (type == QEvent::FocusIn || type == QEvent::FocusOut)
            update();
        // Qt first sends ShortcutOverride to ask whether the field wants the key. Accepting it
        // keeps a window shortcut from taking Escape, so it arrives again as a KeyPress, and only
        // that one emits escaped().
        if (type == QEvent::ShortcutOverride || type == QEvent::KeyPress) {
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                // The field's own Escape, before the window's.
                event->accept();
                if (type == QEvent::KeyPress)
                    Q_EMIT escaped();
                // True keeps the key press from the field; the override goes on to the base
                // filter's caller as not filtered, but accepted.
                return type == QEvent::KeyPress;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void AddressBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards puts the one-pixel outline fully inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(field_->hasFocus() ? Theme::accent() : Theme::hairline(), 1));
    p.setBrush(Theme::panel());
    p.drawRoundedRect(box, 7.5, 7.5);
}

} // namespace kestrava
