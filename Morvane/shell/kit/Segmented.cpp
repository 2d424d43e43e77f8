/*
 * Lays out a row of checkable buttons on a painted trough and keeps their checks in step with one
 * stored index. A click goes to the owner's callback and does not change the stored index itself.
 * The new choice shows once the owner calls `setSelected`, which rewrites the check of each
 * button.
 */
#include "shell/kit/Segmented.h"

#include "shell/kit/Fonts.h"
#include "shell/kit/Mnemonic.h"
#include "shell/kit/SegmentPaint.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>

#include <cmath>
#include <utility>

namespace kestrava {

namespace {

class Segment : public QAbstractButton {
public:
    Segment(const QString& label, QWidget* parent)
        : QAbstractButton(parent)
    {
        setCheckable(true);
        setFocusPolicy(Qt::TabFocus);
        // QAbstractButton takes an ampersand in its text for a mnemonic, so the text holds the
        // escaped label; measuring and painting go through `Mnemonic::shown`.
        setText(Mnemonic::escaped(label));
        setAccessibleName(label);
        setFont(Fonts::text(12, QFont::Medium));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        const double width = 10 + QFontMetricsF(font()).horizontalAdvance(Mnemonic::shown(text())) + 10;
        return QSize(static_cast<int>(std::ceil(width)), 22);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect());
        p.setPen(SegmentPaint::segment(p, box, 6, isChecked(), isEnabled()));
        p.setFont(font());
        p.drawText(box, Qt::AlignCenter, Mnemonic::shown(text()));
    }
};

} // namespace

Segmented::Segmented(QStringList labels, std::function<void(int)> choose, QWidget* parent)
    : QWidget(parent)
    , choose_(std::move(choose))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    for (int i = 0; i < labels.size(); ++i) {
        auto* button = new Segment(labels[i], this);
        row->addWidget(button, 1);
        connect(button, &QAbstractButton::clicked, this, [this, i] {
            // The segment's own check follows `selected`, not the click.
            setSelected(selected_);
            // Called after the check is restored, as the owner may call `setSelected` from inside
            // it and that choice must stand.
            choose_(i);
        });
        buttons_.push_back(button);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setSelected(std::nullopt);
}

void Segmented::setSelected(std::optional<int> index)
{
    selected_ = index;
    // Without an index the test is false for each button, so all are unchecked.
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setChecked(index && std::size_t(*index) == i);
}

void Segmented::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    SegmentPaint::trough(p, QRectF(rect()), 8);
}

} // namespace kestrava
