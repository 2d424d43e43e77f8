/*
 * A text field on a card that the row paints itself. The field has no frame and a transparent
 * background, so the card shows through, and the row watches the field's focus events to repaint
 * its border. The owner reads the text through field(), reports a refused address with
 * setInvalid() and calls refresh() when the text changes.
 */
#include "panels/newvideo/AddressRow.h"

#include "shell/Theme.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/Symbols.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

namespace kestrava {

namespace {

constexpr double radius = 12;

// The link symbol, drawn in the muted colour of the appearance in effect.
class LinkMark : public QWidget {
public:
    LinkMark() { setFixedSize(17, 17); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        Symbols::paint(painter, rect(), u"link", Theme::muted());
    }
};

} // namespace

AddressRow::AddressRow(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(48);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(14, 0, 14, 0);
    line->setSpacing(10);
    line->addWidget(new LinkMark);
    field_ = new QLineEdit;
    field_->setFrame(false);
    field_->setFont(Fonts::text(15));
    field_->setPlaceholderText(QStringLiteral("Paste a website or localhost URL"));
    field_->setAccessibleName(QStringLiteral("Website address"));
    field_->setAccessibleDescription(QStringLiteral("Paste a website or localhost URL"));
    field_->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase);
    // Focus changes go to the field and not to this row, so the filter is how the row learns of
    // them.
    field_->installEventFilter(this);
    QPalette colours = field_->palette();
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::PlaceholderText, Theme::muted());
    field_->setPalette(colours);
    line->addWidget(field_, 1);
    clear_ = new KitButton(IconButtonStyle{26, false});
    clear_->setSymbol(QStringLiteral("xmark.circle.fill"));
    clear_->setToolTip(QStringLiteral("Clear address"));
    clear_->setAccessibleName(QStringLiteral("Clear address"));
    // cleared() is emitted last, so its listeners find the field already empty and focused.
    connect(clear_, &QAbstractButton::clicked, this, [this] {
        field_->clear();
        field_->setFocus(Qt::OtherFocusReason);
        Q_EMIT cleared();
    });
    line->addWidget(clear_);
    // The field starts empty, so this hides the clear button.
    refresh();
}

void AddressRow::setInvalid(bool invalid)
{
    if (invalid_ == invalid)
        return;
    invalid_ = invalid;
    update();
}

// Nothing in this class follows the field's text, so the button stays as it was until this is
// called.
void AddressRow::refresh()
{
    clear_->setVisible(!field_->text().isEmpty());
}

bool AddressRow::eventFilter(QObject* watched, QEvent* event)
{
    // Only asks for a repaint. The event still goes on to the field.
    if (watched == field_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    return QWidget::eventFilter(watched, event);
}

void AddressRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool focused = field_->hasFocus();
    const double width = focused ? 1.5 : 1;
    // A pen is drawn centred on its path, so the card is inset by half the pen width to keep the
    // border from being cut off. Focused, the inset is 0.75 and the card 46.5 high in the 48 high
    // row.
    const QRectF card = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
    QPainterPath shape;
    shape.addRoundedRect(card, radius, radius);
    painter.fillPath(shape, Theme::card());
    // An invalid address outranks focus for the colour, but the width still follows focus: invalid
    // and focused gives a danger border 1.5 wide.
    const ThemeColour border = invalid_ ? Theme::danger : focused ? Theme::accent : Theme::hairline;
    painter.setPen(QPen(border(), width));
    painter.drawPath(shape);
}

} // namespace kestrava
