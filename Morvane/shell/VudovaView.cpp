/*
 * Assembles the editor window from fixed slots and lets a single method, refresh(), decide what
 * each of them shows. The constructor builds all slots and child views, has the hub call refresh()
 * on model changes, and then runs it once. The setters put views into slots and end in refresh()
 * as well, since a slot counts only when it is filled. refresh() uses nearly every member, so it
 * must not run before the constructor has created them. The application-wide key filter is
 * installed only while the window is shown.
 */
#include "shell/VudovaView.h"

#include "editor/VudovaModel.h"
#include "shell/AppMenus.h"
#include "shell/EscapeChain.h"
#include "shell/KeyFilter.h"
#include "shell/SceneInspector.h"
#include "shell/ToolRail.h"
#include "shell/VudovaBar.h"
#include "shell/kit/Alert.h"
#include "shell/kit/Appearance.h"
#include "shell/kit/ColumnReveal.h"
#include "shell/kit/FadingPicture.h"
#include "shell/kit/Panel.h"

#include <QApplication>
#include <QBoxLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QResizeEvent>
#include <QShortcut>

namespace kestrava {

namespace {

constexpr int columnGap = 8;
constexpr int rowPadding = 10;

} // namespace

VudovaView::VudovaView(VudovaModel& model, UserDefaults defaults, std::function<void()> quit)
    : model_(&model)
{
    setObjectName(QStringLiteral("editor"));
    setWindowTitle(QStringLiteral("Kestrava"));
    // Closing hides the window and leaves the object to its owner, so it can be shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The menus take a copy of defaults and the bar, built later, takes the original by move, so
    // this order matters. The key filter in turn needs the menus' actions.
    menus_ = new AppMenus(model, *menuBar(), defaults, std::move(quit));
    keys_ = std::make_unique<KeyFilter>(model, menus_->keyActions());

    layout_ = new QWidget;
    auto* column = new QVBoxLayout(layout_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    bar_ = new VudovaBar(model, std::move(defaults));
    column->addWidget(bar_);
    auto* row = new QWidget;
    row_ = new QHBoxLayout(row);
    row_->setSpacing(columnGap);
    // column() appends to the row, so the order of creation is the order on screen, from left to
    // right. left_ is indexed by the enum's value, and its entry for none stays null.
    for (WorkRow::Left left : {WorkRow::Left::reviewSidebar, WorkRow::Left::scriptPane})
        left_[int(left)] = this->column(WorkRow::width(left));
    stage_ = new QWidget;
    stage_->setLayout(new QVBoxLayout);
    stage_->layout()->setContentsMargins(0, 0, 0, 0);
    // The stage alone has a stretch factor, so it takes the width that the fixed columns leave.
    row_->addWidget(stage_, 1);
    for (WorkRow::Panel panel : {WorkRow::Panel::motion, WorkRow::Panel::music, WorkRow::Panel::effects,
             WorkRow::Panel::style, WorkRow::Panel::scene})
        panels_[panel] = this->column(WorkRow::width(panel));
    railColumn_ = this->column(ToolRail::railWidth);
    rail_ = new ToolRail(model);
    railColumn_->layout()->addWidget(rail_);
    inspector_ = new SceneInspector(model);
    // Added straight to the layout because place() would call refresh() while the timeline and
    // other members are still null.
    panels_[WorkRow::Panel::scene]->layout()->addWidget(vudovaPanel(inspector_));
    column->addWidget(row, 1);
    timeline_ = new QWidget;
    timeline_->setLayout(new QVBoxLayout);
    timeline_->layout()->setContentsMargins(rowPadding, rowPadding, rowPadding, rowPadding);
    for (QWidget** slot : {&timelineSlot_, &pathSlot_}) {
        *slot = new QWidget;
        (*slot)->setLayout(new QVBoxLayout);
        (*slot)->layout()->setContentsMargins(0, 0, 0, 0);
        timeline_->layout()->addWidget(*slot);
    }
    timeline_->hide();
    column->addWidget(timeline_);
    setCentralWidget(layout_);
    deskLeaving_ = new FadingPicture(this);

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (model_)
            EscapeChain::press(*model_);
    });

    using P = EditorProperty;
    using D = EditorDerived;
    hub_.follow(model);
    // The list covers the model state that refresh() and the views it updates depend on. When one
    // of them starts to read another property, that property belongs here too, or its changes
    // won't trigger a refresh.
    hub_.watch(this,
        {{P::focusMode, P::showsWalkthroughNotes, P::walkthroughNotes, P::showMotion, P::showMusic, P::showEffects,
             P::inspectorOpen, P::showSceneInspector, P::showVoiceSettings, P::showPlannerSettings, P::walkthrough,
             P::graphite, P::fileError, P::fileStatus, P::selectedStepID, P::showExport, P::exportState, P::mode,
             P::recording, P::runState, P::progressLabel, P::script},
            {D::scriptLocked, D::canExport, D::canSplit, D::canRecordCommand, D::hasChanges, D::firstCutURL, D::title}},
        [this] { refresh(); });
    setMinimumSize(minimumContent);
    resize(defaultSize);
    refresh();
}

VudovaView::~VudovaView()
{
    // The application may already be gone when the window is destroyed, hence the check.
    if (qApp)
        qApp->removeEventFilter(keys_.get());
    // Done in the destructor's body, while members such as hub_ and keys_ still exist; children
    // left to the base class would be deleted after those members.
    deleteChildViews(*this);
}

QWidget* VudovaView::column(int width)
{
    auto* slot = new QWidget;
    // refresh() looks this object up among the slot's direct children, so a slot that is to be
    // revealed has to come from here.
    new ColumnReveal(*slot, width);
    slot->setLayout(new QVBoxLayout);
    slot->layout()->setContentsMargins(0, 0, 0, 0);
    slot->hide();
    row_->addWidget(slot);
    return slot;
}

// Whatever the slot held is deleted first, so view must not be what is already in it. A null view
// just empties the slot, which refresh() then hides.
void VudovaView::place(QWidget* slot, QWidget* view, bool framed)
{
    QLayout* layout = slot->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (view)
        layout->addWidget(framed ? vudovaPanel(view) : view);
    refresh();
}

void VudovaView::setScriptPane(QWidget* pane)
{
    place(left_[int(WorkRow::Left::scriptPane)], pane);
}

void VudovaView::setReviewSidebar(QWidget* sidebar)
{
    place(left_[int(WorkRow::Left::reviewSidebar)], sidebar);
}

void VudovaView::setStage(QWidget* stage)
{
    place(stage_, stage, false);
}

void VudovaView::setTimeline(QWidget* timeline)
{
    place(timelineSlot_, timeline);
}

void VudovaView::setRecordingPath(QWidget* path)
{
    place(pathSlot_, path);
}

void VudovaView::setSidePanel(WorkRow::Panel panel, QWidget* view)
{
    // Panel::none has no slot, so for it the call does nothing and the view stays with the caller.
    if (const auto slot = panels_.find(panel); slot != panels_.end())
        place(slot->second, view);
}

void VudovaView::setWalkthroughDesk(QWidget* desk)
{
    // desk_ is a QPointer and turns null by itself on deletion. Changing a widget's parent hides
    // it, so the new desk stays hidden until refresh() finds a walkthrough session.
    delete desk_;
    desk_ = desk;
    if (desk)
        desk->setParent(this);
    refresh();
}

void VudovaView::refresh()
{
    if (!model_)
        return;
    const VudovaModel& model = *model_;
    const WorkRow row = WorkRow::of(WorkRow::flags(model));
    const auto filled = [](QWidget* slot) { return slot->layout()->count() > 0; };
    // Side columns slide and fade in and out.
    const auto reveal = [](QWidget* slot, bool shown) {
        slot->findChild<ColumnReveal*>(QString(), Qt::FindDirectChildrenOnly)->setShown(shown, true);
    };
    // Every slot is told its state, not just the chosen one, so the column shown before is closed
    // in the same pass.
    for (WorkRow::Left left : {WorkRow::Left::reviewSidebar, WorkRow::Left::scriptPane})
        reveal(left_[int(left)], row.left == left && filled(left_[int(left)]));
    for (const auto& [panel, slot] : panels_)
        reveal(slot, row.panel == panel && filled(slot));
    reveal(railColumn_, row.rail);
    row_->setContentsMargins(rowPadding, 0, row.trailingPadding, 0);
    // The path needs a progress label, a script without steps and a filled slot. Once the first
    // step arrives, the timeline takes its place again; with neither to show, the whole strip is
    // hidden.
    const bool path = model.progressLabel() && model.script().steps.empty() && filled(pathSlot_);
    pathSlot_->setVisible(path);
    timelineSlot_->setVisible(!path && filled(timelineSlot_));
    timeline_->setVisible(path || filled(timelineSlot_));

    const bool walkthrough = model.walkthrough() != nullptr;
    // Keeps mouse and keyboard input from the views under the desk. The desk is a child of the
    // window and not of layout_, so it stays enabled.
    layout_->setEnabled(!walkthrough);
    if (desk_) {
        // The desk goes with a fade of its last picture.
        if (!walkthrough && desk_->isVisible() && isVisible())
            deskLeaving_->start(FadingPicture::of(*desk_));
        desk_->setVisible(walkthrough);
        desk_->setGeometry(rect());
        desk_->raise();
    }
    // graphite_ starts out empty, which differs from both true and false, so the first refresh
    // applies the appearance and later ones do so only on a change.
    if (graphite_ != model.graphite()) {
        graphite_ = model.graphite();
        applyAppearance(model.graphite() ? Appearance::dark : Appearance::light);
    }
    bar_->refresh();
    rail_->refresh();
    inspector_->refresh();
    menus_->refresh();
    showFileError();
}

void VudovaView::showFileError()
{
    const std::optional<QString>& error = model_->fileError();
    // One alert at a time, as refresh() can run often while the error stands. An error that
    // arrives while the window is hidden stays in the model until showEvent() refreshes.
    if (!error || fileAlert_ || !isVisible())
        return;
    fileAlert_ = Alert::open(this, QStringLiteral("Project unavailable"), *error,
        {{QStringLiteral("OK"), QMessageBox::AcceptRole, {}, true}});
    // "OK", Escape or any other way of closing it clears the error.
    connect(fileAlert_, &QMessageBox::finished, this, [this] {
        if (model_)
            model_->setFileError(std::nullopt);
    });
}

void VudovaView::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    qApp->installEventFilter(keys_.get());
    // This runs at each show and not only the first, so start() has to bear repeated calls.
    if (model_)
        model_->start();
    refresh();
}

void VudovaView::hideEvent(QHideEvent* event)
{
    qApp->removeEventFilter(keys_.get());
    QMainWindow::hideEvent(event);
}

void VudovaView::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // No layout manages the desk, so it has to follow the window's size here.
    if (desk_)
        desk_->setGeometry(rect());
}

} // namespace kestrava
