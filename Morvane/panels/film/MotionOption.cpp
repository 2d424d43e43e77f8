/*
 * Builds and paints one row of the template list. The row has three independent looks, selected,
 * compact and highlighted, and each setter passes its own on to the child widgets or asks for a
 * repaint. The row does not decide on them itself: clicks and hover go out as signals, and the
 * owner answers through the setters.
 */
#include "panels/film/MotionOption.h"

#include "panels/film/FilmThumb.h"
#include "shell/Theme.h"
#include "shell/kit/KitLabel.h"
#include "shell/kit/Selectable.h"
#include "shell/kit/Symbols.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kestrava {

namespace {

constexpr double radius = 9;

int plateWidth(bool compact)
{
    return compact ? 54 : 76;
}

// The selection's checkmark in the row's colour.
class Check : public QWidget {
public:
    Check()
    {
        setFixedSize(int(Symbols::side(11)), int(Symbols::side(11)));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        Symbols::paint(p, QRectF(rect()), u"checkmark", Theme::accent());
    }
};

} // namespace

MotionOption::MotionOption(FilmTemplate film, QWidget* parent)
    : QAbstractButton(parent)
    , film_(film)
{
    markSelectable(*this, false);
    setAccessibleName(templateName(film));
    setToolTip(templateDetail(film));
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::TabFocus);

    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(6, 4, 9, 4);
    line->setSpacing(10);
    plate_ = new FilmThumb(plateWidth(false));
    line->addWidget(plate_, 0, Qt::AlignVCenter);

    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    auto* nameLine = new QHBoxLayout;
    nameLine->setSpacing(4);
    name_ = new KitLabel(templateName(film), 12.5, QFont::DemiBold);
    // Mouse events pass through the labels, plate and checkmark, so a press anywhere lands on the
    // button.
    name_->setAttribute(Qt::WA_TransparentForMouseEvents);
    nameLine->addWidget(name_);
    nameLine->addStretch(1);
    check_ = new Check;
    nameLine->addWidget(check_);
    text->addLayout(nameLine);
    detail_ = new KitLabel(templateDetail(film), 11.5, QFont::Normal, Theme::muted);
    detail_->setWordWrap(true);
    detail_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Caps the description at two lines of its own font, so longer text does not make the row
    // taller.
    detail_->setMaximumHeight(2 * detail_->fontMetrics().lineSpacing());
    text->addWidget(detail_);
    line->addLayout(text, 1);

    // Both setters use the child widgets, so they run only once these exist.
    setSelected(false);
    setCompact(false);
}

void MotionOption::setSelected(bool selected)
{
    selected_ = selected;
    markSelectable(*this, selected);
    check_->setVisible(selected);
    name_->setColour(selected ? std::optional<ThemeColour>(Theme::accent) : std::nullopt);
    update();
}

void MotionOption::setCompact(bool compact)
{
    compact_ = compact;
    const int width = plateWidth(compact);
    // The plate keeps 16:9 in both sizes: 76 wide gives 42.75, so 43 high, and 54 gives 30.375, so
    // 30.
    plate_->setFixedSize(width, FilmThumb::plateHeight(width));
    detail_->setVisible(!compact);
    setMinimumHeight(compact ? 36 : 55);
    updateGeometry();
}

void MotionOption::setHighlighted(bool highlighted)
{
    // The list sets this on each row at every hover change, so unchanged rows skip the repaint.
    if (highlighted == highlighted_)
        return;
    highlighted_ = highlighted;
    update();
}

void MotionOption::setPicture(const QImage& picture)
{
    plate_->setImage(picture);
}

// The inherited hint, raised to the height that setCompact sets as the minimum; the numbers in
// both places must agree.
QSize MotionOption::sizeHint() const
{
    return QAbstractButton::sizeHint().expandedTo(QSize(0, compact_ ? 36 : 55));
}

void MotionOption::paintEvent(QPaintEvent*)
{
    // A plain row paints no background of its own. Selected wins over highlighted when both are
    // set.
    if (!selected_ && !highlighted_)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(selected_ ? Theme::selection() : Theme::trough());
    p.drawRoundedRect(QRectF(rect()), radius, radius);
}

void MotionOption::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    Q_EMIT hoverChanged(true);
}

void MotionOption::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    Q_EMIT hoverChanged(false);
}

} // namespace kestrava
