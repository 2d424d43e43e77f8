/*
 * Builds the editor's top bar once and then keeps it current from the model through refresh(),
 * which the owner calls after changes. Clicks go the other way: each handler calls the model,
 * whose new state comes back with a later refresh(). The project menu is the exception, since it
 * is filled anew at each click on its button. The mode switch and the review button lie outside
 * the row's layout and are centred by hand, so a change of their size or the bar's has to end in
 * placeCentre().
 */
#include "shell/VudovaBar.h"

#include "shell/EditorCommands.h"
#include "shell/FirstLaunch.h"
#include "shell/ModeSwitch.h"
#include "shell/ProjectMenuButton.h"
#include "shell/kit/Format.h"
#include "shell/kit/Hairline.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/Mnemonic.h"
#include "shell/kit/Shortcuts.h"
#include "shell/kit/Wording.h"

#include <QHBoxLayout>
#include <QMenu>

namespace kestrava {

namespace {

// Native window decorations carry the window's buttons, so the row starts at the usual margin.
constexpr int leadingInset = 16;
constexpr int trailingInset = 15;

} // namespace

VudovaBar::VudovaBar(VudovaModel& model, UserDefaults defaults, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
    , defaults_(std::move(defaults))
{
    setFixedHeight(barHeight);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(leadingInset, 0, trailingInset, 0);
    row_->setSpacing(10);

    project_ = new ProjectMenuButton;
    menu_ = new QMenu(this);
    // Filling at the click makes the titles, enabled states and check marks match the model at
    // that moment, so refresh() needn't touch the menu. It opens at the button's lower left
    // corner.
    connect(project_, &QAbstractButton::clicked, this, [this] {
        fillMenu();
        menu_->popup(project_->mapToGlobal(QPoint(0, project_->height())));
    });
    row_->addWidget(project_);
    auto* line = new Hairline(true);
    line->setFixedHeight(17);
    row_->addWidget(line);
    // An empty holder keeps the place between the line and the stretch, so setEditHistory() can
    // fill it later without knowing the row's order.
    history_ = new QWidget;
    history_->setLayout(new QHBoxLayout);
    history_->layout()->setContentsMargins(0, 0, 0, 0);
    row_->addWidget(history_);
    row_->addStretch(1);

    record_ = new KitButton(QuietButtonStyle{32}, QStringLiteral("Record"));
    record_->setSymbol(QStringLiteral("record.circle"), Theme::playhead);
    record_->setSpacing(6);
    record_->setToolTip(Wording::adapt(QString::fromUtf8("Record yourself using a website or a Mac app (⇧⌘R)")));
    // The bar holds the model by QPointer, so a click that comes after the model is gone does
    // nothing.
    connect(record_, &QAbstractButton::clicked, this, [this] {
        if (!model_)
            return;
        FilmChoice film;
        film.goal = FilmGoal::walkthrough;
        model_->startWalkthrough({}, std::nullopt, std::nullopt, film);
    });
    newVideo_ = new KitButton(QuietButtonStyle{32}, QStringLiteral("New video"));
    newVideo_->setTrailingSymbol(QStringLiteral("plus"));
    newVideo_->setToolTip(Shortcuts::help(QStringLiteral("Create from a website"), Shortcut::newVideo));
    connect(newVideo_, &QAbstractButton::clicked, this, [this] {
        if (model_)
            model_->startWebsite();
    });
    export_ = new KitButton(PrimaryButtonStyle{Theme::action, 34});
    export_->setSpacing(7);
    export_->setMinimumWidth(64);
    export_->setToolTip(Shortcuts::help(QStringLiteral("Export video"), Shortcut::exportVideo));
    connect(export_, &QAbstractButton::clicked, this, [this] {
        if (model_)
            EditorCommands::openExport(*model_);
    });
    // The export button has no label until refresh() sets one, hence the fallback name here.
    for (KitButton* button : {record_, newVideo_, export_}) {
        button->setAccessibleName(button->label().isEmpty() ? QStringLiteral("Export") : button->label());
        row_->addWidget(button);
    }

    // Both are children of the bar but not of row_, so they sit in the middle of the whole bar
    // however wide the buttons on either side are. refresh() shows one of them at a time.
    modes_ = new ModeSwitch(model, this);
    review_ = new KitButton(QuietButtonStyle{31}, this);
    review_->setToolTip(QStringLiteral("Review detected labels before adding an AI script"));
    connect(review_, &QAbstractButton::clicked, this, [this] {
        if (model_)
            model_->reviewWalkthrough();
    });
    refresh();
}

void VudovaBar::setEditHistory(QWidget* history)
{
    QLayout* layout = history_->layout();
    // takeAt() gives up the layout item, and deleting that item doesn't delete its widget, so both
    // are deleted. Null history leaves the holder empty. The widget passed in must not be the one
    // already held, as the old one is deleted first.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (history)
        layout->addWidget(history);
}

void VudovaBar::fillMenu()
{
    // Clearing comes before the model check, so entries from an earlier opening don't outlast the
    // model. It also deletes the old actions and their connections, which the menu owns.
    menu_->clear();
    if (!model_)
        return;
    VudovaModel& model = *model_;
    const bool locked = model.scriptLocked();
    // The handlers run after this method has returned, so they capture a guarded pointer by value
    // instead of the local reference.
    const QPointer<VudovaModel> target = model_;
    const auto item = [&](const QString& title, bool enabled, std::function<void(VudovaModel&)> run) {
        QAction* action = menu_->addAction(Mnemonic::escaped(title));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, [target, run = std::move(run)] {
            if (target)
                run(*target);
        });
        return action;
    };
    item(QString::fromUtf8("New Video from URL…"), !locked, [](VudovaModel& m) { m.startWebsite(); });
    item(QString::fromUtf8("Open Project…"), !locked, EditorCommands::openChosenProject);
    item(QStringLiteral("Save Project"), !locked, [](VudovaModel& m) { m.saveProject(false); });
    item(QString::fromUtf8("Save Project As…"), !locked, [](VudovaModel& m) { m.saveProject(true); });
    // Entries that depend on a result are left out while there is none, whereas the lock only
    // greys out the entries that it bars.
    if (model.firstCutURL())
        item(QString::fromUtf8("Quick Export MP4…"), !locked, [](VudovaModel& m) { m.saveFirstCut(); });
    if (model.exportState().kind == ExportState::Kind::done)
        item(QString::fromUtf8("Share Last Export…"), true, [](VudovaModel& m) { m.setShowExport(true); });
    menu_->addSeparator();
    item(QString::fromUtf8("AI Settings…"), true, [](VudovaModel& m) { m.setShowPlannerSettings(true); });
    menu_->addSeparator();
    const auto toggle = [&](const QString& title, bool on, std::function<void(VudovaModel&, bool)> flip) {
        QAction* action = item(title, true, {});
        action->setCheckable(true);
        action->setChecked(on);
        // Connected after setChecked(), so setting the initial check mark doesn't call flip and
        // write the value back.
        connect(action, &QAction::toggled, this, [target, flip = std::move(flip)](bool checked) {
            if (target)
                flip(*target, checked);
        });
    };
    // This choice lives in the settings store and not in the model. The handler keeps its own copy
    // of defaults_, which is just a path and an access mode, so it writes to the same store.
    toggle(QStringLiteral("Show Project Chooser on Launch"), FirstLaunch::showChooser(defaults_),
        [defaults = defaults_](VudovaModel&, bool shown) { defaults.setBoolean(FirstLaunch::chooserKey, shown); });
    toggle(QStringLiteral("Graphite Appearance"), model.graphite(), [](VudovaModel& m, bool on) { m.setGraphite(on); });
    toggle(QStringLiteral("Focus Mode"), model.focusMode(), [](VudovaModel& m, bool on) { m.setFocusMode(on); });
}

void VudovaBar::refresh()
{
    if (!model_)
        return;
    const VudovaModel& model = *model_;
    const bool locked = model.scriptLocked();
    // A file status takes the place of the title while there is one.
    project_->setText(Mnemonic::escaped(model.fileStatus().value_or(model.title())));
    project_->setChanged(model.hasChanges());
    record_->setEnabled(!locked);
    newVideo_->setEnabled(!locked);
    const ExportState& state = model.exportState();
    const bool exporting = state.kind == ExportState::Kind::exporting;
    // Export stays clickable during an export even if the document is locked, so the export view
    // can still be opened. A progress of 0.42 is passed on as 42 for the label.
    export_->setEnabled(!locked || exporting);
    export_->setLabel(exporting ? Format::percent(state.progress * 100) : QStringLiteral("Export"));
    export_->setSymbol(exporting ? QString() : QStringLiteral("square.and.arrow.up"));
    export_->setBusy(exporting);

    // A script with a capture is a walkthrough take, which swaps the mode switch for the review
    // button.
    const bool walkthroughTake = model.script().capture.has_value();
    modes_->setVisible(!walkthroughTake);
    review_->setVisible(walkthroughTake);
    if (walkthroughTake) {
        // The notes must be both switched on and present; otherwise the button offers the AI
        // script.
        const bool showing = model.showsWalkthroughNotes() && model.walkthroughNotes();
        review_->setLabel(showing ? QStringLiteral("Show scenes") : QStringLiteral("AI script"));
        review_->setSymbol(showing ? QStringLiteral("rectangle.stack") : QStringLiteral("text.badge.plus"));
        review_->setAccessibleName(review_->label());
        review_->setEnabled(!locked);
    } else {
        modes_->refresh();
    }
    // New labels can change the width of the centred widget, so it is placed again after they are
    // set.
    placeCentre();
}

void VudovaBar::placeCentre()
{
    // The size is settled first because the position is derived from it: a widget 200 wide in a
    // bar 1440 wide starts at 620. Raising keeps it above the row's widgets where they overlap.
    // The hidden one is placed too, ready to be shown.
    for (QWidget* centre : {static_cast<QWidget*>(modes_), static_cast<QWidget*>(review_)}) {
        centre->adjustSize();
        centre->move((width() - centre->width()) / 2, (height() - centre->height()) / 2);
        centre->raise();
    }
}

void VudovaBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeCentre();
}

} // namespace kestrava
