#include "shell/kit/FormatPicker.h"

#include "shell/kit/Fonts.h"
#include "shell/kit/Mnemonic.h"
#include "shell/kit/SegmentPaint.h"
#include "shell/kit/Symbols.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>

#include <cmath>
#include <utility>

namespace kestrava {

namespace {

constexpr double symbolFrame = 13;
constexpr double spacing = 5;

class FormatSegment : public QAbstractButton {
public:
    FormatSegment(const FormatPicker::Segment& segment, QWidget* parent)
        : QAbstractButton(parent)
        , segment_(segment)
    {
        setCheckable(true);
        setFocusPolicy(Qt::TabFocus);
        setText(Mnemonic::escaped(QString::fromUtf8(segment.label)));
        setToolTip(QString::fromUtf8(segment.help));
        setAccessibleName(toolTip());
        setFont(Fonts::mono(12, QFont::Medium));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        const double width
            = 9 + symbolFrame + spacing + QFontMetricsF(font()).horizontalAdvance(Mnemonic::shown(text())) + 9;
        return QSize(static_cast<int>(std::ceil(width)), 25);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect());
        const QColor colour = SegmentPaint::segment(p, box, 7, isChecked(), true);
        const double side = Symbols::side(11);
        Symbols::paint(p, QRectF(9 + (symbolFrame - side) / 2, (box.height() - side) / 2, side, side),
            QString::fromUtf8(segment_.symbol), colour);
        p.setPen(colour);
        p.setFont(font());
        p.drawText(QRectF(9 + symbolFrame + spacing, 0, box.width() - 9 - symbolFrame - spacing, box.height()),
            Qt::AlignLeft | Qt::AlignVCenter, Mnemonic::shown(text()));
    }

private:
    FormatPicker::Segment segment_;
};

} // namespace

const std::vector<FormatPicker::Segment>& FormatPicker::segments()
{
    static const std::vector<Segment> all{
        {AspectRatio::landscape, "16:9", "rectangle", "16:9 X / PH"},
        {AspectRatio::portrait, "9:16", "rectangle.portrait", "9:16 Reels"},
        {AspectRatio::square, "1:1", "square", "1:1"},
    };
    return all;
}

QString FormatPicker::label(AspectRatio ratio)
{
    for (const Segment& segment : segments())
        if (segment.ratio == ratio)
            return QString::fromUtf8(segment.label);
    return {};
}

FormatPicker::FormatPicker(AspectRatio selected, std::function<void(AspectRatio)> select, QWidget* parent)
    : QWidget(parent)
    , selected_(selected)
    , select_(std::move(select))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(3, 3, 3, 3);
    row->setSpacing(2);
    row->setSizeConstraint(QLayout::SetFixedSize);
    for (const Segment& segment : segments()) {
        auto* button = new FormatSegment(segment, this);
        row->addWidget(button);
        connect(button, &QAbstractButton::clicked, this, [this, ratio = segment.ratio] {
            // The segment's own check follows `selected`, not the click.
            setSelected(selected_);
            select_(ratio);
        });
        buttons_.push_back(button);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setSelected(selected);
}

void FormatPicker::setSelected(AspectRatio selected)
{
    selected_ = selected;
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setChecked(segments()[i].ratio == selected);
}

void FormatPicker::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    SegmentPaint::trough(p, QRectF(rect()), 9);
}

} // namespace kestrava
