#include "shell/VudovaView.h"

#include "editor/VudovaModel.h"
#include "shell/AppMenus.h"
#include "shell/EscapeChain.h"
#include "shell/KeyFilter.h"

#include <QApplication>
#include <QBoxLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QResizeEvent>
#include <QShortcut>
#include <QTimer>

namespace kestrava {

namespace {

constexpr int barHeight = 58;
constexpr int columnGap = 8;
constexpr int rowPadding = 10;
constexpr int railWidth = 59;

} // namespace

VudovaView::VudovaView(VudovaModel& model, UserDefaults defaults, std::function<void()> quit)
    : model_(&model)
{
    setObjectName(QStringLiteral("editor"));
    setWindowTitle(QStringLiteral("Kestrava"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    menus_ = new AppMenus(model, *menuBar(), std::move(defaults), std::move(quit));
    keys_ = std::make_unique<KeyFilter>(model, menus_->keyActions());

    layout_ = new QWidget;
    auto* column = new QVBoxLayout(layout_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QWidget;
    bar->setFixedHeight(barHeight);
    column->addWidget(bar);
    auto* row = new QWidget;
    row_ = new QHBoxLayout(row);
    row_->setSpacing(columnGap);
    for (WorkRow::Left left : {WorkRow::Left::reviewSidebar, WorkRow::Left::scriptPane})
        left_[int(left)] = this->column(WorkRow::width(left));
    stage_ = new QWidget;
    stage_->setLayout(new QVBoxLayout);
    stage_->layout()->setContentsMargins(0, 0, 0, 0);
    row_->addWidget(stage_, 1);
    for (WorkRow::Panel panel : {WorkRow::Panel::motion, WorkRow::Panel::music, WorkRow::Panel::effects,
             WorkRow::Panel::style, WorkRow::Panel::scene})
        panels_[panel] = this->column(WorkRow::width(panel));
    rail_ = this->column(railWidth);
    column->addWidget(row, 1);
    timeline_ = new QWidget;
    timeline_->setLayout(new QVBoxLayout);
    timeline_->layout()->setContentsMargins(rowPadding, rowPadding, rowPadding, rowPadding);
    timeline_->hide();
    column->addWidget(timeline_);
    setCentralWidget(layout_);

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (model_)
            EscapeChain::press(*model_);
    });

    connect(&model, &VudovaModel::changed, this, &VudovaView::scheduleRefresh);
    setMinimumSize(minimumContent);
    resize(defaultSize);
    refresh();
}

VudovaView::~VudovaView()
{
    if (qApp)
        qApp->removeEventFilter(keys_.get());
}

QWidget* VudovaView::column(int width)
{
    auto* slot = new QWidget;
    slot->setFixedWidth(width);
    slot->setLayout(new QVBoxLayout);
    slot->layout()->setContentsMargins(0, 0, 0, 0);
    slot->hide();
    row_->addWidget(slot);
    return slot;
}

void VudovaView::place(QWidget* slot, QWidget* view)
{
    QLayout* layout = slot->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (view)
        layout->addWidget(view);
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
    place(stage_, stage);
}

void VudovaView::setTimeline(QWidget* timeline)
{
    place(timeline_, timeline);
}

void VudovaView::setSidePanel(WorkRow::Panel panel, QWidget* view)
{
    if (const auto slot = panels_.find(panel); slot != panels_.end())
        place(slot->second, view);
}

void VudovaView::setWalkthroughDesk(QWidget* desk)
{
    delete desk_;
    desk_ = desk;
    if (desk)
        desk->setParent(this);
    refresh();
}

void VudovaView::scheduleRefresh()
{
    if (refreshQueued_)
        return;
    refreshQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        refreshQueued_ = false;
        refresh();
    });
}

void VudovaView::refresh()
{
    if (!model_)
        return;
    const VudovaModel& model = *model_;
    const WorkRow row = WorkRow::of(WorkRow::flags(model));
    const auto filled = [](QWidget* slot) { return slot->layout()->count() > 0; };
    for (WorkRow::Left left : {WorkRow::Left::reviewSidebar, WorkRow::Left::scriptPane})
        left_[int(left)]->setVisible(row.left == left && filled(left_[int(left)]));
    for (const auto& [panel, slot] : panels_)
        slot->setVisible(row.panel == panel && filled(slot));
    rail_->setVisible(row.rail && filled(rail_));
    row_->setContentsMargins(rowPadding, 0, row.trailingPadding, 0);
    timeline_->setVisible(filled(timeline_));

    const bool walkthrough = model.walkthrough() != nullptr;
    layout_->setEnabled(!walkthrough);
    if (desk_) {
        desk_->setVisible(walkthrough);
        desk_->setGeometry(rect());
        desk_->raise();
    }
    menus_->refresh();
    showFileError();
}

void VudovaView::showFileError()
{
    const std::optional<QString>& error = model_->fileError();
    if (!error || fileAlert_ || !isVisible())
        return;
    auto* alert
        = new QMessageBox(QMessageBox::Warning, QStringLiteral("Project unavailable"), *error, QMessageBox::Ok, this);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    connect(alert, &QMessageBox::finished, this, [this] {
        if (model_)
            model_->setFileError(std::nullopt);
    });
    fileAlert_ = alert;
    alert->open();
}

void VudovaView::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    qApp->installEventFilter(keys_.get());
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
    if (desk_)
        desk_->setGeometry(rect());
}

} // namespace kestrava
