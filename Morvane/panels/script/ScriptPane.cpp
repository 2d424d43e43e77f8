#include "panels/script/ScriptPane.h"

#include "editor/VudovaModel.h"
#include "panels/script/CreationDetails.h"
#include "panels/script/PageReading.h"
#include "panels/script/ShotRow.h"
#include "panels/script/SymbolMark.h"
#include "panels/script/TextLabel.h"
#include "shell/Theme.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/Motion.h"
#include "shell/kit/PanelScroll.h"
#include "shell/kit/Popover.h"
#include "shell/kit/RefreshHub.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace kestrava {

namespace {

constexpr int headerHeight = 48;

QWidget* emptyState()
{
    auto* state = new QWidget;
    auto* column = new QVBoxLayout(state);
    column->setAlignment(Qt::AlignCenter);
    column->setSpacing(8);
    column->setContentsMargins(24, 0, 24, 0);
    auto* symbol = new SymbolMark(QStringLiteral("rectangle.stack"), 34, Theme::muted);
    column->addWidget(symbol, 0, Qt::AlignHCenter);
    auto* title = new TextLabel(Fonts::text(15, QFont::DemiBold), Theme::text);
    title->setText(QStringLiteral("No scenes yet"));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* description = new TextLabel(Fonts::text(13), Theme::muted);
    description->setText(QStringLiteral("Write a recording plan below or add a scene."));
    description->setAlignment(Qt::AlignCenter);
    description->setWordWrap(true);
    column->addWidget(description);
    return state;
}

} // namespace

ScriptPane::ScriptPane(VudovaModel& model, RefreshHub& hub, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
    , hub_(hub)
{
    setObjectName(QStringLiteral("scriptPane"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget;
    header->setFixedHeight(headerHeight);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(17, 0, 11, 0);
    headerRow->setSpacing(8);
    QFont titleFont = Fonts::text(17, QFont::DemiBold);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.3);
    title_ = new TextLabel(titleFont, Theme::text);
    count_ = new TextLabel(Fonts::text(13, QFont::Medium), Theme::muted);
    description_ = new KitButton(IconButtonStyle{25, false});
    description_->setSymbol(QStringLiteral("info.circle"));
    description_->setToolTip(QStringLiteral("View video description"));
    description_->setAccessibleName(QStringLiteral("View video description"));
    add_ = new KitButton(IconButtonStyle{26, false});
    headerRow->addWidget(title_);
    headerRow->addWidget(count_);
    headerRow->addStretch(1);
    headerRow->addWidget(description_);
    headerRow->addWidget(add_);
    column->addWidget(header);

    middle_ = new QStackedWidget;
    listContent_ = new QWidget;
    listColumn_ = new QVBoxLayout(listContent_);
    listColumn_->setContentsMargins(8, 0, 8, 8);
    listColumn_->setSpacing(3);
    listColumn_->addStretch(1);
    list_ = PanelScroll::make(listContent_);
    reading_ = new PageReading(model, hub);
    empty_ = emptyState();
    middle_->addWidget(list_);
    middle_->addWidget(reading_);
    middle_->addWidget(empty_);
    column->addWidget(middle_, 1);

    foot_ = new QStackedWidget;
    composer_ = new QWidget;
    details_ = new CreationDetails(model, hub);
    foot_->addWidget(composer_);
    foot_->addWidget(details_);
    column->addWidget(foot_);
    // The details grow when the request line shows.
    details_->installEventFilter(this);

    connect(description_, &QAbstractButton::clicked, this, &ScriptPane::toggleBrief);
    connect(add_, &QAbstractButton::clicked, this, &ScriptPane::addScene);
    connect(&scroll_, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { list_->verticalScrollBar()->setValue(int(value.toDouble())); });

    using P = EditorProperty;
    hub.watch(this, {{P::script, P::progressLabel, P::runState, P::prompt}, {EditorDerived::scriptLocked}},
        [this] { refresh(); });
    hub.watch(this, {{P::selectedStepID}}, [this] { followSelection(); });
    hub.watch(this, {{}, {EditorDerived::scriptLocked}}, [this] { followLock(); });
    selection_ = model.selectedStepID();
    locked_ = model.scriptLocked();
    refresh();
}

ScriptPane::~ScriptPane()
{
    delete brief_;
}

void ScriptPane::setComposer(QWidget* composer)
{
    if (!composer)
        composer = new QWidget;
    foot_->insertWidget(0, composer);
    delete composer_;
    composer_ = composer;
    // The composer grows and shrinks with its feedback and prompt lines.
    composer_->installEventFilter(this);
    refresh();
}

bool ScriptPane::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == composer_ || watched == details_) && event->type() == QEvent::LayoutRequest)
        fitFoot();
    return QWidget::eventFilter(watched, event);
}

void ScriptPane::fitFoot()
{
    const QWidget& shown = *foot_->currentWidget();
    // Wrapped lines take the height they need at the pane's width.
    const int height
        = std::max(0, shown.hasHeightForWidth() ? shown.heightForWidth(width()) : shown.sizeHint().height());
    if (foot_->height() != height || foot_->minimumHeight() != height)
        foot_->setFixedHeight(height);
}

ShotRow* ScriptPane::row(const QUuid& scene) const
{
    const auto found = std::find_if(rows_.begin(), rows_.end(), [&](const ShotRow* r) { return r->scene() == scene; });
    return found == rows_.end() ? nullptr : *found;
}

void ScriptPane::refresh()
{
    if (!model_)
        return;
    const VudovaModel& model = *model_;
    state_ = PaneState::of(PaneState::input(model));
    title_->display(state_.title);
    count_->setVisible(state_.showsCount);
    count_->display(QString::number(model.script().steps.size()));
    description_->setVisible(state_.showsDescription);
    if (!state_.showsDescription && brief_)
        brief_->close();
    if (add_->symbol() != state_.addSymbol)
        add_->setSymbol(state_.addSymbol);
    if (add_->toolTip() != state_.addHelp) {
        add_->setToolTip(state_.addHelp);
        add_->setAccessibleName(state_.addHelp);
    }
    add_->setEnabled(state_.canAdd);
    switch (state_.middle) {
    case PaneState::Middle::scenes:
        middle_->setCurrentWidget(list_);
        break;
    case PaneState::Middle::pageReading:
        middle_->setCurrentWidget(reading_);
        break;
    case PaneState::Middle::empty:
        middle_->setCurrentWidget(empty_);
        break;
    }
    foot_->setCurrentWidget(
        state_.foot == PaneState::Foot::creationDetails ? static_cast<QWidget*>(details_) : composer_);
    // The foot is as tall as what it shows.
    fitFoot();
    reconcileRows();
}

void ScriptPane::reconcileRows()
{
    const std::vector<DemoStep>& steps = model_->script().steps;
    std::map<QUuid, ShotRow*> kept;
    for (ShotRow* r : rows_)
        kept.emplace(r->scene(), r);
    std::vector<ShotRow*> next;
    next.reserve(steps.size());
    for (const DemoStep& step : steps) {
        const auto found = kept.find(step.id);
        if (found != kept.end()) {
            next.push_back(found->second);
            kept.erase(found);
        } else {
            next.push_back(new ShotRow(*model_, hub_, step.id, listContent_));
        }
    }
    for (auto& [id, gone] : kept)
        delete gone;
    if (next != rows_) {
        for (ShotRow* r : next)
            listColumn_->removeWidget(r);
        for (std::size_t i = 0; i < next.size(); ++i)
            listColumn_->insertWidget(int(i), next[i]);
        rows_ = std::move(next);
    }
    for (std::size_t i = 0; i < rows_.size(); ++i)
        rows_[i]->setNumber(int(i) + 1);
}

void ScriptPane::followSelection()
{
    if (!model_)
        return;
    const std::optional<QUuid> selected = model_->selectedStepID();
    if (selected == selection_)
        return;
    selection_ = selected;
    if (!selected)
        return;
    reconcileRows();
    if (const ShotRow* r = row(*selected))
        scrollTo(*r);
}

void ScriptPane::scrollTo(const ShotRow& row)
{
    listContent_->layout()->activate();
    QScrollBar& bar = *list_->verticalScrollBar();
    const int top = row.geometry().top();
    const int bottom = row.geometry().bottom() + 1;
    const int seen = list_->viewport()->height();
    int target = bar.value();
    if (top < target)
        target = top;
    else if (bottom > target + seen)
        target = bottom - seen;
    target = std::clamp(target, bar.minimum(), std::max(bar.minimum(), bar.maximum()));
    if (target == bar.value())
        return;
    scroll_.stop();
    if (Motion::reduced()) {
        bar.setValue(target);
        return;
    }
    scroll_.setStartValue(double(bar.value()));
    scroll_.setEndValue(double(target));
    scroll_.setEasingCurve(Theme::panelMove.curve());
    scroll_.setDuration(Theme::panelMove.milliseconds);
    scroll_.start();
}

void ScriptPane::followLock()
{
    if (!model_)
        return;
    const bool locked = model_->scriptLocked();
    if (locked == locked_)
        return;
    locked_ = locked;
    // Long work closes the planner settings.
    if (locked)
        model_->setShowPlannerSettings(false);
}

void ScriptPane::toggleBrief()
{
    if (brief_) {
        brief_->close();
        return;
    }
    if (!model_)
        return;
    brief_ = new Popover(window());
    brief_->setAttribute(Qt::WA_DeleteOnClose);
    auto* content = new QWidget;
    content->setFixedWidth(290);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(17, 17, 17, 17);
    column->setSpacing(10);
    auto* heading = new TextLabel(Fonts::text(15, QFont::DemiBold), Theme::text);
    heading->setText(QStringLiteral("Video description"));
    auto* prompt = new TextLabel(Fonts::text(13), Theme::text);
    prompt->setObjectName(QStringLiteral("prompt"));
    prompt->setWordWrap(true);
    prompt->setTextInteractionFlags(Qt::TextSelectableByMouse);
    prompt->setText(model_->prompt());
    auto* host = new TextLabel(Fonts::text(12), Theme::muted);
    host->setText(model_->script().url.host());
    column->addWidget(heading);
    column->addWidget(prompt);
    column->addWidget(host);
    brief_->setContent(content);
    brief_->open(*description_);
}

void ScriptPane::addScene()
{
    if (!model_)
        return;
    model_->addStep();
    if (const std::optional<QUuid> selected = model_->selectedStepID())
        model_->openEditor(*selected);
}

} // namespace kestrava
