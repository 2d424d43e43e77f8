/*
 * Offers two ways to start a narration and keeps them in step with the script, the walkthrough
 * notes and the lock. One button hands over to the model's walkthrough review; the other pauses
 * playback, picks a scene and opens the line editor in a popover. The picked scene's id is held
 * until that popover hides.
 */
#include "panels/timeline/NarrationButtons.h"

#include "editor/VudovaModel.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/Popover.h"
#include "shell/kit/RefreshHub.h"

#include <QHBoxLayout>

#include <algorithm>

namespace kestrava {

NarrationButtons::NarrationButtons(VudovaModel& model, RefreshHub& hub, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
    , hub_(&hub)
{
    setFixedHeight(rowHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(17);
    write_ = new KitButton(PlainButtonStyle{Theme::accent}, QStringLiteral("Write with AI"));
    write_->setSymbol(QStringLiteral("text.badge.plus"));
    write_->setToolTip(QStringLiteral("Review scene notes and write the narration"));
    connect(write_, &QAbstractButton::clicked, this, [this] {
        if (model_)
            model_->reviewWalkthrough();
        hub_->markDirty(this);
    });
    add_ = new KitButton(PlainButtonStyle{Theme::accent}, QStringLiteral("Add narration"));
    add_->setSymbol(QStringLiteral("plus"));
    add_->setToolTip(QStringLiteral("Write a line for the selected scene"));
    connect(add_, &QAbstractButton::clicked, this, [this] { addNarration(); });
    for (KitButton* button : {write_, add_}) {
        button->setAccessibleName(button->label());
        row->addWidget(button);
    }

    using P = EditorProperty;
    // These are the values refresh() reads to enable the row and show the writing button.
    hub.watch(this, {{P::script, P::showsWalkthroughNotes, P::walkthroughNotes}, {EditorDerived::scriptLocked}},
        [this] { refresh(); });
    refresh();
}

void NarrationButtons::setLineEditor(LineEditor editor)
{
    editor_ = std::move(editor);
}

bool NarrationButtons::shown(const VudovaModel& model)
{
    if (model.usingMic())
        return false;
    const std::vector<DemoStep>& steps = model.script().steps;
    // A narration that is present but empty still counts as one. With no steps the result is true,
    // and refresh() then disables the buttons.
    return std::none_of(steps.begin(), steps.end(), [](const DemoStep& step) { return step.narration.has_value(); });
}

std::optional<QUuid> NarrationButtons::sceneToNarrate(const VudovaModel& model)
{
    const std::vector<DemoStep>& steps = model.script().steps;
    if (steps.empty())
        return std::nullopt;
    if (const std::optional<QUuid>& selected = model.selectedStepID()) {
        // The selected id may match no step in the script; in that case the first scene is used.
        if (std::any_of(steps.begin(), steps.end(), [&](const DemoStep& step) { return step.id == *selected; }))
            return selected;
    }
    return steps.front().id;
}

void NarrationButtons::refresh()
{
    if (!model_)
        return;
    const VudovaModel& model = *model_;
    setEnabled(!model.scriptLocked() && !model.script().steps.empty());
    // Both are needed: notes that exist but are hidden leave the writing button available.
    const bool notesShowing = model.showsWalkthroughNotes() && model.walkthroughNotes();
    write_->setVisible(model.script().capture.has_value() && !notesShowing);
    // Showing or hiding the writing button changes the width the row needs.
    adjustSize();
}

void NarrationButtons::addNarration()
{
    if (!model_)
        return;
    model_->pause();
    addingLine_ = sceneToNarrate(*model_);
    if (!addingLine_ || !editor_)
        return;
    // Removes an earlier popover first; deleting a null pointer does nothing.
    delete popover_;
    popover_ = new Popover(window());
    popover_->setContent(editor_(*model_, *addingLine_));
    // Hiding ends the line being written, however the popover was closed, and deferred deletion
    // lets the hide finish first.
    popover_->setHideHook([this] {
        addingLine_.reset();
        if (popover_)
            popover_->deleteLater();
    });
    popover_->open(*add_, Popover::Edge::below);
}

} // namespace kestrava
