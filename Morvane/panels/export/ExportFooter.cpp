/*
 * Builds the strips for a running, a finished and a failed export and the row of start actions
 * once, then only switches their visibility as the model changes. The hub calls refresh(), which
 * reads the export state and recording, updates texts and enabled states, and has the popover
 * announce the default button again. Clicks go the other way: closing, restarting and choosing a
 * file go to the popover, while cancelling and recording go to the model. The model is held by a
 * guarded pointer and checked before use; the popover is a plain reference and must outlive the
 * footer.
 */
#include "panels/export/ExportFooter.h"

#include "editor/VudovaModel.h"
#include "panels/export/ExportLabels.h"
#include "panels/export/ExportPopover.h"
#include "panels/export/ExportTexts.h"
#include "shell/kit/BareLayout.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/RefreshHub.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <cmath>

namespace kestrava {

namespace {

using Kind = ExportState::Kind;
using P = EditorProperty;
using D = EditorDerived;

} // namespace

ExportFooter::ExportFooter(ExportPopover& popover, VudovaModel& model, RefreshHub& hub)
    : popover_(popover)
    , model_(&model)
{
    auto* column = BareLayout::column(this, 10);

    exporting_ = new QWidget;
    QHBoxLayout* running = BareLayout::row(exporting_, 14);
    running->addWidget(exportLabel(QStringLiteral("Exporting"), Fonts::text(13, QFont::Medium)));
    progress_ = new QProgressBar;
    // A thousand steps let the bar move by tenths of a percent.
    progress_->setRange(0, 1000);
    progress_->setTextVisible(false);
    progress_->setFixedHeight(6);
    progress_->setAccessibleName(QStringLiteral("Export progress"));
    running->addWidget(progress_, 1);
    percent_ = exportLabel({}, Fonts::mono(12, QFont::Medium), Theme::muted);
    running->addWidget(percent_);
    auto* cancelExport = new KitButton(QuietButtonStyle{36}, QStringLiteral("Cancel export"));
    cancelExport->setAccessibleName(cancelExport->label());
    connect(cancelExport, &QAbstractButton::clicked, this, [this] {
        if (model_)
            model_->cancelExport();
    });
    running->addWidget(cancelExport);
    column->addWidget(exporting_);

    done_ = new QWidget;
    QHBoxLayout* finished = BareLayout::row(done_, 6);
    auto* again = new KitButton(QuietButtonStyle{34}, QStringLiteral("Export again"));
    again->setAccessibleName(again->label());
    connect(again, &QAbstractButton::clicked, this, [this] { popover_.exportAgain(); });
    finished->addWidget(again);
    finished->addStretch(1);
    finish_ = new KitButton(PrimaryButtonStyle{Theme::action, 36}, QStringLiteral("Done"));
    finish_->setAccessibleName(finish_->label());
    connect(finish_, &QAbstractButton::clicked, this, [this] { popover_.dismiss(); });
    finished->addWidget(finish_);
    column->addWidget(done_);

    failure_ = exportLabel({}, Fonts::text(12.5), Theme::danger);
    failure_->setWordWrap(true);
    column->addWidget(failure_);

    actions_ = new QWidget;
    QHBoxLayout* row = BareLayout::row(actions_, 10);
    auto* cancel = new KitButton(QuietButtonStyle{35}, QStringLiteral("Cancel"));
    cancel->setAccessibleName(cancel->label());
    connect(cancel, &QAbstractButton::clicked, this, [this] { popover_.dismiss(); });
    row->addWidget(cancel);
    row->addStretch(1);
    record_ = new KitButton(PrimaryButtonStyle{Theme::action, 36}, QStringLiteral("Record scenes"));
    record_->setAccessibleName(record_->label());
    connect(record_, &QAbstractButton::clicked, this, [this] {
        // dismiss() changes the model and may lead to this footer being deleted, so the pointer is
        // copied to the stack first and nothing of the footer is touched afterwards.
        const QPointer<VudovaModel> model = model_;
        popover_.dismiss();
        if (model)
            model->runAgent();
    });
    row->addWidget(record_);
    share_ = new KitButton(QuietButtonStyle{36}, QStringLiteral("Save & share on X"));
    share_->setSymbol(QStringLiteral("x.logo"), std::nullopt, 10.5);
    share_->setToolTip(QStringLiteral("Save a file and open a draft. Attach the video yourself in X."));
    share_->setAccessibleName(share_->label());
    connect(share_, &QAbstractButton::clicked, this, [this] { popover_.chooseDestination(true); });
    row->addWidget(share_);
    // Created without a label because refresh() sets one that depends on the chosen format.
    export_ = new KitButton(PrimaryButtonStyle{Theme::action, 36});
    export_->setSymbol(QStringLiteral("arrow.down.to.line"));
    connect(export_, &QAbstractButton::clicked, this, [this] { popover_.chooseDestination(false); });
    row->addWidget(export_);
    column->addWidget(actions_);

    // The list has to cover what refresh() and defaultButton() read from the model; a value left
    // out would leave the buttons stale until something else changes.
    hub.watch(this,
        {{P::exportState, P::exportSettings, P::recording, P::script, P::urlText}, {D::scriptLocked, D::canExport}},
        [this] { refresh(); });
    // This first call happens inside the popover's constructor, before its footer_ is assigned.
    // The defaultChanged() it ends with does nothing then, as no hook can have been set yet.
    refresh();
}

// Follows the model's state and not the visible widgets, so it gives the right answer before the
// popover is shown. The result may be a disabled button: export_ is returned for any recording,
// even while canExport() is false. While an export runs, Return has no button, so it cannot cancel
// by accident.
KitButton* ExportFooter::defaultButton() const
{
    if (!model_)
        return nullptr;
    switch (model_->exportState().kind) {
    case Kind::done:
        return finish_;
    case Kind::idle:
    case Kind::failed:
        // Without a recording the row offers "Record scenes", which is deliberately not returned,
        // so Return does not start it.
        return model_->recording() ? export_ : nullptr;
    case Kind::exporting:
        break;
    }
    return nullptr;
}

void ExportFooter::refresh()
{
    if (!model_)
        return;
    const VudovaModel& model = *model_;
    const ExportState& state = model.exportState();
    exporting_->setVisible(state.kind == Kind::exporting);
    done_->setVisible(state.kind == Kind::done);
    failure_->setVisible(state.kind == Kind::failed);
    // A failed export keeps the action row under its message, so the user can try again directly.
    actions_->setVisible(state.kind == Kind::idle || state.kind == Kind::failed);
    if (state.kind == Kind::exporting) {
        // clamp() would let a NaN through and lround() has no defined result for one, so a
        // progress that is not finite counts as 0. For example 0.4567 becomes 456.7 and sets the
        // bar to 457, while 1.2 is held at 1000.
        const double fraction = std::isfinite(state.progress) ? std::clamp(state.progress, 0.0, 1.0) : 0.0;
        progress_->setValue(int(std::lround(fraction * 1000)));
        percent_->setText(ExportTexts::progress(fraction));
    }
    if (state.kind == Kind::failed)
        failure_->setText(state.message);

    // Recording and exporting exclude each other in the row: either record_ is shown, or share_
    // and export_ are.
    const bool recorded = model.recording().has_value();
    record_->setVisible(!recorded);
    record_->setEnabled(!model.scriptLocked() && !model.addressChanged() && !model.script().steps.empty());
    share_->setVisible(recorded);
    export_->setVisible(recorded);
    share_->setEnabled(model.canExport());
    export_->setEnabled(model.canExport());
    export_->setLabel(ExportTexts::exportLabel(model.exportSettings().format));
    // Read back from the label, so it has to follow setLabel().
    export_->setAccessibleName(export_->label());
    popover_.defaultChanged();
}

} // namespace kestrava
