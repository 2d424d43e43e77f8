#include "panels/film/FilmRow.h"

#include "panels/film/FilmThumb.h"
#include "shell/Theme.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/Mnemonic.h"
#include "shell/kit/Symbols.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace kestrava {

namespace {

constexpr int leading = 5;
constexpr int trailing = 9;
constexpr int gap = 9;

} // namespace

FilmRow::FilmRow(QWidget* parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setFocusPolicy(Qt::TabFocus);
    setFixedHeight(rowHeight);
    thumb_ = new FilmThumb(thumbWidth, this);
    thumb_->move(leading, (rowHeight - thumb_->height()) / 2);
    setFont(Fonts::text(12.5, QFont::Medium));
    // A click chooses; the checked state only shows the selection.
    connect(
        this, &QAbstractButton::clicked, this, [this] { setChecked(look_ == FilmBrowserState::RowLook::selected); });
}

void FilmRow::setTemplate(FilmTemplate film)
{
    film_ = film;
    const QString name = templateName(film);
    setText(Mnemonic::escaped(name));
    setAccessibleName(name);
    setAccessibleDescription(templateDetail(film));
    update();
}

void FilmRow::setLook(FilmBrowserState::RowLook look)
{
    setChecked(look == FilmBrowserState::RowLook::selected);
    if (look_ == look)
        return;
    look_ = look;
    update();
}

void FilmRow::setThumb(const QImage& image)
{
    thumb_->setImage(image);
}

QSize FilmRow::sizeHint() const
{
    return {213, rowHeight};
}

void FilmRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    using Look = FilmBrowserState::RowLook;
    if (look_ != Look::plain) {
        QPainterPath plate;
        plate.addRoundedRect(QRectF(rect()), 8, 8);
        painter.fillPath(plate, look_ == Look::selected ? Theme::selection() : Theme::trough());
    }
    const QColor ink = look_ == Look::selected ? Theme::accent() : Theme::text();
    const double textLeft = leading + thumbWidth + gap;
    double textRight = width() - trailing;
    if (look_ == Look::selected) {
        const double side = Symbols::side(11);
        Symbols::paint(painter, QRectF(textRight - side, (height() - side) / 2, side, side), u"checkmark", ink);
        textRight -= side + gap;
    }
    painter.setPen(ink);
    painter.setFont(font());
    const QRectF box(textLeft, 0, std::max(0.0, textRight - textLeft), height());
    painter.drawText(box, Qt::AlignVCenter | Qt::AlignLeft,
        QFontMetricsF(font()).elidedText(Mnemonic::shown(text()), Qt::ElideRight, box.width()));
    if (hasFocus()) {
        painter.setPen(QPen(Theme::accent(), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 7, 7);
    }
}

void FilmRow::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    if (entered_)
        entered_();
}

void FilmRow::focusInEvent(QFocusEvent* event)
{
    QAbstractButton::focusInEvent(event);
    if (focused_)
        focused_();
}

} // namespace kestrava
