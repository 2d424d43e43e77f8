#include "shell/kit/IntentPicker.h"

#include "shell/Theme.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/Mnemonic.h"
#include "shell/kit/Motion.h"
#include "shell/kit/Paint.h"
#include "shell/kit/Symbols.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>
#include <utility>

namespace kestrava {

namespace {

constexpr double padding = 10;

class IntentTile : public QAbstractButton {
public:
    IntentTile(const IntentPicker::Tile& tile, QWidget* parent)
        : QAbstractButton(parent)
        , tile_(tile)
    {
        setCheckable(true);
        setFocusPolicy(Qt::TabFocus);
        setText(Mnemonic::escaped(QString::fromUtf8(tile.title)));
        setAccessibleName(QString::fromUtf8(tile.title));
        setAccessibleDescription(QString::fromUtf8(tile.description));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        selected_.setStartValue(0.0);
        selected_.setEndValue(0.0);
        connect(&selected_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
        connect(this, &QAbstractButton::toggled, this,
            [this](bool on) { Motion::animate(selected_, on ? 1 : 0, Theme::quick, isVisible()); });
    }

    QSize sizeHint() const override
    {
        const double width = std::max(
            titleRowWidth(), QFontMetricsF(descriptionFont()).horizontalAdvance(QString::fromUtf8(tile_.description)));
        return QSize(static_cast<int>(std::ceil(width + 2 * padding)), static_cast<int>(std::ceil(height())));
    }
    QSize minimumSizeHint() const override { return QSize(static_cast<int>(2 * padding + 40), sizeHint().height()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double selected = selected_.currentValue().toDouble();
        const QRectF box = QRectF(rect());
        const double border = 1 + 0.5 * selected;
        p.setPen(Qt::NoPen);
        p.setBrush(mix(Theme::card(), Theme::selection(), selected));
        p.drawRoundedRect(box, 11, 11);
        p.setPen(QPen(mix(Theme::hairline(), Theme::accent(), selected), border));
        p.setBrush(Qt::NoBrush);
        const double inset = border / 2;
        p.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), 11 - inset, 11 - inset);

        const double width = box.width() - 2 * padding;
        const double rowHeight = titleRowHeight();
        const double side = symbolSide();
        Symbols::paint(p, QRectF(padding, padding + (rowHeight - side) / 2, side, side),
            QString::fromUtf8(tile_.symbol), mix(Theme::muted(), Theme::accent(), selected));
        const double titleLeft = padding + side + 5;
        p.setFont(titleFont());
        p.setPen(Theme::text());
        const QFontMetricsF titleMetrics(titleFont());
        p.drawText(QRectF(titleLeft, padding, box.width() - padding - titleLeft, rowHeight),
            Qt::AlignLeft | Qt::AlignVCenter,
            titleMetrics.elidedText(Mnemonic::shown(text()), Qt::ElideRight, box.width() - padding - titleLeft));
        const QFontMetricsF descriptionMetrics(descriptionFont());
        p.setFont(descriptionFont());
        p.setPen(Theme::muted());
        p.drawText(QRectF(padding, padding + rowHeight + 4, width, descriptionMetrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter,
            descriptionMetrics.elidedText(QString::fromUtf8(tile_.description), Qt::ElideRight, width));
    }

private:
    static QFont titleFont() { return Fonts::text(12.5, QFont::DemiBold); }
    static QFont descriptionFont() { return Fonts::text(11.5); }
    static double symbolSide() { return Symbols::side(12); }
    double titleRowHeight() const { return std::max(QFontMetricsF(titleFont()).height(), symbolSide()); }
    double titleRowWidth() const
    {
        return symbolSide() + 5 + QFontMetricsF(titleFont()).horizontalAdvance(Mnemonic::shown(text()));
    }
    double height() const { return 2 * padding + titleRowHeight() + 4 + QFontMetricsF(descriptionFont()).height(); }

    IntentPicker::Tile tile_;
    QVariantAnimation selected_;
};

} // namespace

const std::vector<IntentPicker::Tile>& IntentPicker::tiles()
{
    static const std::vector<Tile> all{
        {VideoIntent::launch, "Product launch", "Lead with the result", "play.rectangle"},
        {VideoIntent::shortVideo, "Quick teaser", "One idea, faster cuts", "bolt"},
        {VideoIntent::tour, "Walkthrough", "Explain each step", "point.topleft.down.to.point.bottomright.curvepath"},
    };
    return all;
}

IntentPicker::IntentPicker(Binding<VideoIntent> intent, QWidget* parent)
    : QWidget(parent)
    , intent_(std::move(intent))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (const Tile& tile : tiles()) {
        auto* button = new IntentTile(tile, this);
        row->addWidget(button, 1);
        connect(button, &QAbstractButton::clicked, this, [this, value = tile.intent] {
            intent_.set(value);
            refresh();
        });
        buttons_.push_back(button);
    }
    refresh();
}

void IntentPicker::refresh()
{
    const VideoIntent chosen = intent_.get();
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setChecked(tiles()[i].intent == chosen);
}

} // namespace kestrava
