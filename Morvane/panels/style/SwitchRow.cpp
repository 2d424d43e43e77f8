/*
 * Joins a title and a switch into one row over a boolean binding, where a flip writes the value
 * and refresh() then sets the switch from what the binding returns.
 */
#include "panels/style/SwitchRow.h"

#include "shell/kit/KitLabel.h"
#include "shell/kit/Switch.h"

#include <QHBoxLayout>
#include <QMouseEvent>

namespace kestrava {

SwitchRow::SwitchRow(const QString& title, Binding<bool> value, double pixels, QFont::Weight weight, QWidget* parent)
    : QWidget(parent)
    , value_(std::move(value))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    title_ = new KitLabel(title, pixels, weight);
    row->addWidget(title_, 1);
    switch_ = new Switch;
    switch_->setAccessibleName(title);
    row->addWidget(switch_);
    connect(switch_, &QAbstractButton::toggled, this, [this](bool on) {
        if (value_.set)
            value_.set(on);
        refresh();
    });
    refresh();
}

void SwitchRow::refresh()
{
    // A binding without a getter shows as off.
    switch_->sync(value_.get && value_.get());
}

// A left release inside the enabled row clicks the switch, which writes through the toggled
// handler; a release after dragging out of the row does nothing.
void SwitchRow::mouseReleaseEvent(QMouseEvent* event)
{
    // The title is part of the control, as a labelled switch is.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && isEnabled())
        switch_->click();
    QWidget::mouseReleaseEvent(event);
}

} // namespace kestrava
