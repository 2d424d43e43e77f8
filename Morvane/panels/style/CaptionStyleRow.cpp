/*
 * Shows the caption styles as a row of self-painted buttons over a binding. The binding holds the
 * value and the buttons only mirror it: a click calls the setter, then refresh() reads the getter
 * back and moves the mark. A change made elsewhere shows only after someone calls refresh().
 */
#include "panels/style/CaptionStyleRow.h"

#include "shell/Theme.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/Mnemonic.h"
#include "shell/kit/Selectable.h"

#include <QHBoxLayout>
#include <QPainter>

namespace kestrava {

namespace {

// One entry of the table below. The colours carry no alpha byte; QColor::fromRgb() ignores it and
// paints them opaque.
struct Look {
    CaptionStyle style;
    const char* title;
    QRgb fill;
    QRgb text;
};

constexpr Look looks[] = {
    {CaptionStyle::ink, "Ink", 0x11131B, 0xFFFFFF},
    {CaptionStyle::paper, "Paper", 0xFCFCFC, 0x11131B},
    {CaptionStyle::signal, "Signal", 0xD5F650, 0x11131B},
};

} // namespace

// Paints itself in full, so the enabled state, the font and the current mark have to be handled in
// paintEvent(). `current` is set from outside by refresh(), which also asks for the repaint.
class CaptionStyleRow::Choice : public QAbstractButton {
public:
    explicit Choice(const Look& look)
        : look_(look)
    {
        markSelectable(*this, false);
        setText(Mnemonic::escaped(QString::fromUtf8(look.title)));
        setAccessibleName(QString::fromUtf8(look.title));
        setFocusPolicy(Qt::TabFocus);
        setFont(Fonts::text(12, QFont::DemiBold));
        setMinimumHeight(31);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    CaptionStyle style() const { return look_.style; }
    bool current = false;

    QSize sizeHint() const override { return {60, 31}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(isEnabled() ? 1 : 0.45);
        const QRectF box = rect();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgb(look_.fill));
        p.drawRoundedRect(box, 7, 7);
        p.setFont(font());
        p.setPen(QColor::fromRgb(look_.text));
        p.drawText(box, Qt::AlignCenter, Mnemonic::shown(text()));
        const double width = current ? 2 : 1;
        p.setPen(QPen(current ? Theme::accent() : Theme::hairline(), width));
        p.setBrush(Qt::NoBrush);
        // Inset by half the pen so the stroke stays inside the widget: at width 2 the path moves
        // in by 1 and its radius drops to 6, which keeps the outer edge on the fill's radius of 7.
        p.drawRoundedRect(box.adjusted(width / 2, width / 2, -width / 2, -width / 2), 7 - width / 2, 7 - width / 2);
    }

private:
    Look look_;
};

CaptionStyleRow::CaptionStyleRow(Binding<CaptionStyle> style, QWidget* parent)
    : QWidget(parent)
    , style_(std::move(style))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    for (const Look& look : looks) {
        auto* choice = new Choice(look);
        row->addWidget(choice, 1);
        choices_.push_back(choice);
        connect(choice, &QAbstractButton::clicked, this, [this, style = look.style] {
            if (style_.set)
                style_.set(style);
            // Reads the binding back instead of assuming the click took effect, so a setter that
            // refuses the style leaves the old mark.
            refresh();
        });
    }
    refresh();
}

QAbstractButton& CaptionStyleRow::button(CaptionStyle style) const
{
    for (Choice* choice : choices_)
        if (choice->style() == style)
            return *choice;
    // A style that is not in the table gets the first button, as a reference has to be returned.
    return *choices_.front();
}

void CaptionStyleRow::refresh()
{
    // Without a getter the row shows ink as current.
    const CaptionStyle current = style_.get ? style_.get() : CaptionStyle::ink;
    for (Choice* choice : choices_) {
        const bool now = choice->style() == current;
        // Buttons start unmarked, so the first pass touches just the current one and later passes
        // just those that change.
        if (choice->current != now) {
            choice->current = now;
            markSelectable(*choice, now);
            choice->update();
        }
    }
}

} // namespace kestrava
