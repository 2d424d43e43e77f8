/*
 * Draws and runs a two-way switch over the model's editor mode. A click changes only the model;
 * the look of the segments follows when refresh() copies the mode, the recording and the busy
 * state into them. So refresh() has to run after any of these change, or the switch shows the old
 * state.
 */
#include "shell/ModeSwitch.h"

#include "shell/Theme.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/Mnemonic.h"
#include "shell/kit/Symbols.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace kestrava {

ModeSwitch::Segment::Segment(EditorMode mode, const QString& title, const QString& symbol, QWidget* parent)
    : QAbstractButton(parent)
    , mode_(mode)
    , symbol_(symbol)
{
    // The button text is escaped for Qt, while the accessible name keeps the plain title; painting
    // turns the text back with shown().
    setText(Mnemonic::escaped(title));
    setAccessibleName(title);
    setFocusPolicy(Qt::TabFocus);
    // The virtual call resolves to this class's own size even though it is made in the
    // constructor.
    setFixedSize(sizeHint());
}

void ModeSwitch::Segment::setState(bool selected, bool available)
{
    // Repaints only on a real change, so frequent refreshes cost little.
    if (selected_ != selected || available_ != available) {
        selected_ = selected;
        available_ = available;
        update();
    }
}

void ModeSwitch::Segment::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Applies to everything drawn after it, so card, symbol and title dim together.
    painter.setOpacity(available_ ? 1 : 0.45);
    const QRectF face = rect();
    if (selected_) {
        QPainterPath card;
        // The larger inset at the bottom leaves room for the shadow: in a height of 28 the card
        // ends at 26.5 and its shadow, one lower, at 27.5.
        card.addRoundedRect(face.adjusted(1, 0.5, -1, -1.5), 8, 8);
        QColor shadow(0, 0, 0);
        shadow.setAlphaF(0.13F);
        painter.fillPath(card.translated(0, 1), shadow);
        painter.fillPath(card, Theme::card());
    }
    const QColor colour = selected_ ? Theme::text() : Theme::muted();
    const QFont font = Fonts::text(12.5, selected_ ? QFont::DemiBold : QFont::Medium);
    const QFontMetricsF metrics(font);
    const double icon = 12;
    const double width = icon + 6 + metrics.horizontalAdvance(Mnemonic::shown(text()));
    // Centres symbol and title as one block: a title 50 wide makes 68 with the symbol and gap, so
    // in 94 it starts at 13.
    const double left = (face.width() - width) / 2;
    Symbols::paint(painter, QRectF(left, (face.height() - icon) / 2, icon, icon), symbol_, colour);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QRectF(left + icon + 6, 0, face.width() - left - icon - 6, face.height()),
        Qt::AlignVCenter | Qt::AlignLeft, Mnemonic::shown(text()));
}

ModeSwitch::ModeSwitch(VudovaModel& model, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
{
    // Two segments of 94 by 28 with these margins and spacing give a switch of 196 by 34.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(3, 3, 3, 3);
    row->setSpacing(2);
    live_ = new Segment(EditorMode::live, QStringLiteral("Website"), QStringLiteral("globe"), this);
    review_ = new Segment(EditorMode::review, QStringLiteral("Preview"), QStringLiteral("play.rectangle"), this);
    for (Segment* segment : {live_, review_}) {
        row->addWidget(segment);
        connect(segment, &QAbstractButton::clicked, this, [this, segment] {
            if (!model_)
                return;
            // Playback is paused before the mode changes, even when the clicked segment is already
            // selected.
            model_->pause();
            model_->setMode(segment->mode());
        });
    }
    live_->setToolTip(QStringLiteral("Interact with the website"));
    refresh();
}

void ModeSwitch::refresh()
{
    if (!model_)
        return;
    const VudovaModel& model = *model_;
    const bool busy = model.runState().kind == RunState::Kind::running || model.progressLabel().has_value();
    for (Segment* segment : {live_, review_}) {
        // The live segment can always be shown; the other needs a recording.
        const bool available = segment->mode() == EditorMode::live || model.recording().has_value();
        segment->setState(model.mode() == segment->mode(), available);
        // Being busy blocks clicks but doesn't dim the segment, since setState() is given
        // availability alone.
        segment->setEnabled(available && !busy);
        // The buttons aren't checkable, so the selection is told to assistive tools in words.
        segment->setAccessibleDescription(segment->isSelected() ? QStringLiteral("selected") : QString());
    }
    review_->setToolTip(
        model.recording() ? QStringLiteral("Review the recorded movie") : QStringLiteral("Record the scenes first"));
}

void ModeSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath trough;
    // The inset is half the 0.5 pen, so the outline isn't cut off at the widget's edge.
    trough.addRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 11, 11);
    QColor fill = Theme::text();
    fill.setAlphaF(0.058F);
    painter.fillPath(trough, fill);
    painter.setPen(QPen(Theme::hairline(), 0.5));
    painter.drawPath(trough);
}

} // namespace kestrava
