/*
 * Shows one status at a time, chosen by StatusShown from a snapshot of the model. The constructor
 * creates a widget for each possible part, and refresh() shows those that belong to the current
 * kind. The buttons and the framing picker act on the model; dismissing and choosing a framing
 * also mark the line dirty on the hub, which has to outlive it.
 */
#include "panels/stage/StatusLine.h"

#include "editor/VudovaModel.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/FramingPicker.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/RefreshHub.h"
#include "shell/kit/Spinner.h"
#include "shell/kit/Symbols.h"
#include "shell/kit/TabularLabel.h"

#include <QHBoxLayout>
#include <QLabel>

namespace kestrava {

StatusLine::StatusLine(VudovaModel& model, RefreshHub& hub, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
{
    setObjectName(QStringLiteral("statusLine"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    spinner_ = new Spinner(12);
    warning_ = new QLabel;
    text_ = new TabularLabel({}, 12, QFont::Medium);
    // Lets the layout squeeze the text below its natural width when the header is short of room.
    text_->setMinimumWidth(1);
    dismiss_ = new KitButton(IconButtonStyle{20, false});
    dismiss_->setSymbol(QStringLiteral("xmark"));
    dismiss_->setToolTip(QStringLiteral("Dismiss"));
    dismiss_->setAccessibleName(QStringLiteral("Dismiss"));
    // Returning the run to idle removes the error from the choice in StatusShown::of(), so the
    // next status that applies, such as failed steps, takes its place.
    connect(dismiss_, &QAbstractButton::clicked, this, [this, &hub] {
        if (model_)
            model_->setRunState(RunState::idle());
        hub.markDirty(this);
    });
    failed_ = new KitButton(PlainButtonStyle{Theme::playhead});
    failed_->setSymbol(QStringLiteral("exclamationmark.triangle"), Theme::playhead);
    failed_->setToolTip(QStringLiteral("Go to first failed step"));
    connect(failed_, &QAbstractButton::clicked, this, [this] {
        if (!model_)
            return;
        // The step is looked up at the click, not when the label was made, so it follows the
        // current script; if no step has failed by then, nothing is selected.
        if (const std::optional<QUuid> first = StatusShown::firstFailed(model_->script(), model_->stepStatus()))
            model_->selectStep(*first);
    });
    // The picker reads its value through the first callback and holds no copy from here, with a
    // fallback to follow once the model is gone.
    framing_ = new FramingPicker({[this] { return model_ ? model_->settings().sizing : FrameSizing::follow; },
        [this, &hub](FrameSizing sizing) {
            if (model_)
                model_->style<StyleField::sizing>().set(sizing);
            hub.markDirty(this);
        }});
    for (QWidget* item :
        {static_cast<QWidget*>(spinner_), static_cast<QWidget*>(warning_), static_cast<QWidget*>(text_),
            static_cast<QWidget*>(dismiss_), static_cast<QWidget*>(failed_), static_cast<QWidget*>(framing_)})
        row->addWidget(item);

    using P = EditorProperty;
    using D = EditorDerived;
    hub.watch(this,
        {{P::progressLabel, P::runState, P::script, P::selectedStepID, P::stepStatus, P::recording, P::mode,
             P::loadState, P::settings, P::graphite},
            {D::editingFrame, D::scriptLocked}},
        [this] { refresh(); });
    refresh();
}

void StatusLine::refresh()
{
    if (!model_)
        return;
    const VudovaModel& model = *model_;
    shown_ = StatusShown::of(StatusShown::State::of(model));
    using Kind = StatusShown::Kind;
    const Kind kind = shown_.kind;
    spinner_->setVisible(kind == Kind::progress || kind == Kind::loading);
    spinner_->setColour(kind == Kind::loading ? Theme::muted : Theme::text);
    warning_->setVisible(kind == Kind::error);
    // The pixmap is made anew while an error shows, so it takes up the current theme colour and
    // the screen's pixel ratio.
    if (kind == Kind::error)
        warning_->setPixmap(Symbols::pixmap(
            u"exclamationmark.triangle.fill", int(Symbols::side(12)), Theme::danger(), devicePixelRatioF()));
    const bool text = kind == Kind::progress || kind == Kind::recording || kind == Kind::error || kind == Kind::loading;
    // A recording without a known step has empty text, and the label is then hidden instead of
    // leaving a gap in the row.
    text_->setVisible(text && !shown_.text.isEmpty());
    text_->setText(shown_.text);
    // The label can be narrower than the message, so an error is also given in full as the
    // tooltip.
    text_->setToolTip(kind == Kind::error ? shown_.text : QString());
    text_->setColour(kind == Kind::loading ? Theme::muted : Theme::text);
    dismiss_->setVisible(kind == Kind::error);
    failed_->setVisible(kind == Kind::failedSteps);
    failed_->setLabel(kind == Kind::failedSteps ? shown_.text : QString());
    failed_->setAccessibleName(failed_->label());
    framing_->setVisible(kind == Kind::framing);
    framing_->setEnabled(!model.scriptLocked());
    framing_->refresh();
}

} // namespace kestrava
