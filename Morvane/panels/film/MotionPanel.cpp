/*
 * Lays out the motion side panel and keeps it in step with the model. Clicks call the model;
 * refresh then gathers the inputs, computes one MotionState from them and writes it to the header,
 * collection menu, rows and controls. The rows are rebuilt only when the shown collection changes,
 * and thumbnails are filled in when the list reports them loaded. showEvent, hideEvent and refresh
 * share `appeared_` and `seen_`, which tell a real change of template from one that was already
 * active when the panel came up.
 */
#include "panels/film/MotionPanel.h"

#include "editor/VudovaModel.h"
#include "panels/film/FilmBrowserState.h"
#include "panels/film/FilmContactSheet.h"
#include "panels/film/MotionControls.h"
#include "panels/film/MotionOption.h"
#include "shell/Theme.h"
#include "shell/kit/BareLayout.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/Hairline.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/KitLabel.h"
#include "shell/kit/Mnemonic.h"
#include "shell/kit/PanelScroll.h"
#include "shell/kit/RefreshHub.h"

#include <QActionGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kestrava {

namespace {

using P = EditorProperty;

// The order here is the order of the menu. A goal left out could not be picked there, and no item
// would be ticked while it is shown.
constexpr FilmGoal goals[]
    = {FilmGoal::hype, FilmGoal::cinematic, FilmGoal::founder, FilmGoal::showcase, FilmGoal::walkthrough};

} // namespace

MotionPanel::MotionPanel(VudovaModel& model, RefreshHub& hub, Direction direction, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
    , hub_(hub)
    , makeDirection_(std::move(direction))
{
    setObjectName(QStringLiteral("motionPanel"));
    setAccessibleName(QStringLiteral("Motion"));
    auto* outer = BareLayout::column(this, 0);
    outer->addWidget(header());
    outer->addWidget(new Hairline);

    column_ = new QWidget;
    stack_ = new QVBoxLayout(column_);
    stack_->setContentsMargins(12, 12, 12, 12);
    stack_->setAlignment(Qt::AlignTop);
    directionSlot_ = new QWidget;
    auto* slot = BareLayout::column(directionSlot_, 12);
    slot->addWidget(new Hairline);
    stack_->addWidget(directionSlot_);
    stack_->addWidget(collectionRow());
    list_ = new FilmContactSheet(model, FilmGoal::cinematic, true);
    connect(list_, &FilmContactSheet::loaded, this, &MotionPanel::showOptions);
    // showOptions casts this layout to QVBoxLayout and adds the rows to it, so it must exist
    // before the first refresh.
    BareLayout::column(list_, 3);
    stack_->addWidget(list_);
    note_ = new KitLabel(QStringLiteral("Choose a template to change the camera. Your timing and audio stay in place."),
        12.5, QFont::Normal, Theme::muted);
    note_->setWordWrap(true);
    note_->setContentsMargins(4, 0, 4, 0);
    stack_->addWidget(note_);
    controlsLine_ = new Hairline;
    stack_->addWidget(controlsLine_);
    controls_ = new MotionControls(model, hub);
    stack_->addWidget(controls_);

    scroll_ = PanelScroll::make(column_);
    // The scroll area's height feeds the state but is not among the properties watched below, so
    // eventFilter has to notice its changes.
    scroll_->installEventFilter(this);
    outer->addWidget(scroll_, 1);

    hub_.watch(this,
        {{P::settings, P::recording, P::directingShots, P::motionCollection, P::script, P::music},
            {EditorDerived::scriptLocked}},
        [this] { refresh(); });
    // Comes last because it writes to the widgets made above; `listed_` is still empty, so this
    // call builds the first rows.
    refresh();
}

// The hub's callback captures `this`, so it must be withdrawn before the panel is gone.
MotionPanel::~MotionPanel()
{
    hub_.unwatch(this);
}

QWidget* MotionPanel::header()
{
    auto* holder = new QWidget;
    holder->setFixedHeight(48);
    auto* line = BareLayout::row(holder, 7);
    line->setContentsMargins(16, 0, 10, 0);
    auto* title = new KitLabel(QStringLiteral("Motion"), 15, QFont::DemiBold);
    title->setTracking(-0.2);
    line->addWidget(title);
    line->addStretch(1);
    original_ = new KitButton(QuietButtonStyle{27}, QStringLiteral("Original"));
    original_->setAccessibleName(QStringLiteral("Original"));
    original_->setToolTip(QStringLiteral("Remove the template and keep your zoom regions"));
    connect(original_, &QAbstractButton::clicked, this, [this] {
        if (model_)
            model_->chooseTemplate(std::nullopt);
    });
    line->addWidget(original_);
    close_ = new KitButton(IconButtonStyle{26, false});
    close_->setSymbol(QStringLiteral("xmark"));
    close_->setAccessibleName(QStringLiteral("Close motion"));
    close_->setToolTip(QStringLiteral("Close motion"));
    connect(close_, &QAbstractButton::clicked, this, [this] {
        if (model_)
            model_->setShowMotion(false);
    });
    line->addWidget(close_);
    return holder;
}

QWidget* MotionPanel::collectionRow()
{
    auto* holder = new QWidget;
    auto* line = BareLayout::row(holder, 6);
    line->setContentsMargins(4, 0, 4, 0);
    collection_ = new KitButton(PlainButtonStyle{Theme::accent});
    collection_->setFont(Fonts::text(13, QFont::DemiBold));
    collection_->setTrailingSymbol(QStringLiteral("chevron.down"), Theme::accent, 10);
    collection_->setAccessibleName(QStringLiteral("Template collection"));
    collections_ = new QMenu(QStringLiteral("Template collection"));
    fillCollections();
    collection_->setMenu(collections_);
    line->addWidget(collection_);
    line->addStretch(1);
    side_ = new KitButton(PlainButtonStyle{Theme::accent});
    side_->setFont(Fonts::text(12));
    // Either kind of side button opens the template's own collection; only the AI's pick also
    // chooses the template.
    connect(side_, &QAbstractButton::clicked, this, [this] {
        if (!model_ || !state_.sideTemplate)
            return;
        const FilmTemplate film = *state_.sideTemplate;
        model_->setMotionCollection(templateGoal(film));
        if (state_.side == MotionState::Side::aiPick)
            model_->chooseTemplate(film);
        hub_.markDirty(this);
    });
    line->addWidget(side_);
    return holder;
}

void MotionPanel::fillCollections()
{
    collections_->addSection(QStringLiteral("Template collection"));
    auto* group = new QActionGroup(collections_);
    // Each goal's number travels as the action's data, by which refresh finds the item to tick.
    // The section title above is not checkable and is skipped there.
    for (const FilmGoal goal : goals) {
        QAction* action = collections_->addAction(Mnemonic::escaped(FilmBrowserState::goalWord(goal)));
        action->setCheckable(true);
        action->setData(int(goal));
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, goal] {
            if (model_)
                model_->setMotionCollection(goal);
            hub_.markDirty(this);
        });
    }
}

// Goes by the state's order, since `rows_` is sorted by template value, and leaves out templates
// without a row.
std::vector<MotionOption*> MotionPanel::options() const
{
    std::vector<MotionOption*> shown;
    for (const FilmTemplate film : state_.options)
        if (const auto found = rows_.find(film); found != rows_.end())
            shown.push_back(found->second);
    return shown;
}

// Needs a live model, so callers check `model_` first. Without an active film or a timeline, the
// result time and opening keep their defaults.
MotionState::Inputs MotionPanel::inputs() const
{
    const VudovaModel& model = *model_;
    MotionState::Inputs in;
    in.stored = model.settings().film;
    in.collection = model.motionCollection();
    in.recorded = model.recording().has_value();
    in.locked = model.scriptLocked();
    in.directing = model.directingShots();
    in.captions = model.settings().captionsEnabled;
    if (model.activeFilm()) {
        if (const std::optional<FilmTimeline> timeline = model.filmTimeline()) {
            in.heroTime = timeline->heroTime;
            in.opening = timeline->opening;
        }
    }
    in.height = scroll_->height();
    return in;
}

// Records the template already active as seen when the panel comes up, so the next refresh does
// not move the list away from the collection left open. Runs once per appearance; hideEvent arms
// it again.
void MotionPanel::showEvent(QShowEvent* event)
{
    if (!appeared_ && model_) {
        const std::optional<FilmStyle> active = model_->activeFilm();
        seen_ = active ? std::optional(active->filmTemplate) : std::nullopt;
        appeared_ = true;
    }
    QWidget::showEvent(event);
}

void MotionPanel::hideEvent(QHideEvent* event)
{
    appeared_ = false;
    QWidget::hideEvent(event);
}

bool MotionPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Refreshes only when the new height flips between compact and full, so that dragging the
    // window edge does not rewrite the whole panel at every step. The event itself is passed on.
    if (watched == scroll_ && event->type() == QEvent::Resize && model_
        && MotionState::of(inputs()).compact != state_.compact)
        refresh();
    return QWidget::eventFilter(watched, event);
}

void MotionPanel::refresh()
{
    if (!model_)
        return;
    VudovaModel& model = *model_;
    // A new active template brings its collection into view; switching the template off leaves the list, and
    // the template found when the panel appears is no change.
    const std::optional<FilmStyle> active = model.activeFilm();
    const std::optional<FilmTemplate> shown = active ? std::optional(active->filmTemplate) : std::nullopt;
    // Must come before the state is computed, so that inputs() reads the new collection. For
    // example, with `seen_` at a hype template, choosing a founder template switches the list to
    // founder, while choosing the same one again leaves it.
    if (appeared_ && shown && shown != seen_)
        model.setMotionCollection(templateGoal(*shown));
    seen_ = shown;
    // isVisible() is false while the panel is hidden or still being constructed, so a template
    // change is then only noted in `seen_`.
    appeared_ = isVisible();
    state_ = MotionState::of(inputs());

    original_->setSymbol(state_.original ? QStringLiteral("checkmark") : QString());
    original_->setEnabled(state_.originalEnabled);
    column_->setEnabled(state_.columnEnabled);
    stack_->setSpacing(state_.compact ? 9 : 12);
    showDirection(model.recording().has_value());

    collection_->setLabel(state_.goalName);
    collection_->setAccessibleDescription(state_.goalName);
    // setChecked does not emit `triggered`, so ticking the current goal here does not come back as
    // a choice.
    for (QAction* action : collections_->actions())
        if (action->isCheckable())
            action->setChecked(action->data().toInt() == int(state_.goal));
    side_->setVisible(state_.side != MotionState::Side::none);
    side_->setLabel(state_.sideText);
    side_->setLabelColour(state_.sideMuted ? Theme::muted : Theme::accent);
    side_->setToolTip(state_.side == MotionState::Side::aiPick
            ? QStringLiteral("Return to the AI choice without rewriting the script")
            : QString());
    side_->setAccessibleName(state_.sideText);

    showOptions();
    note_->setVisible(!state_.active);
    controlsLine_->setVisible(state_.active.has_value());
    controls_->setVisible(state_.active.has_value());
    controls_->showState(state_);
}

// Makes the block on the first refresh with a recording and keeps it over later ones; losing the
// recording deletes it, and a new recording makes a fresh one. An empty `makeDirection_` keeps the
// slot hidden.
void MotionPanel::showDirection(bool recorded)
{
    directionSlot_->setVisible(recorded && makeDirection_);
    if (recorded && !direction_ && makeDirection_) {
        direction_ = makeDirection_();
        static_cast<QVBoxLayout*>(directionSlot_->layout())->insertWidget(0, direction_);
    } else if (!recorded && direction_) {
        delete direction_;
        direction_ = nullptr;
    }
}

// Runs from refresh and from the list's `loaded` signal. While the goal is the same, the rows stay
// and only their looks are updated, so a late thumbnail does not cost a row its hover or keyboard
// focus.
void MotionPanel::showOptions()
{
    if (listed_ != state_.goal) {
        listed_ = state_.goal;
        list_->setGoal(state_.goal);
        for (auto& [film, option] : rows_)
            delete option;
        rows_.clear();
        // The hovered row is gone and can no longer report a leave, so the hover is cleared by
        // hand.
        hover_.reset();
        auto* rows = static_cast<QVBoxLayout*>(list_->layout());
        for (const FilmTemplate film : state_.options) {
            auto* option = new MotionOption(film);
            connect(option, &QAbstractButton::clicked, this, [this, film] {
                if (model_)
                    model_->chooseTemplate(film);
                hub_.markDirty(this);
            });
            connect(option, &MotionOption::hoverChanged, this, [this, film](bool inside) { setHover(film, inside); });
            rows->addWidget(option);
            rows_.emplace(film, option);
        }
    }
    for (auto& [film, option] : rows_) {
        // A template without a thumbnail gets a null image, which leaves the bare plate.
        const auto thumb = list_->thumbs().find(film);
        option->setPicture(thumb != list_->thumbs().end() ? thumb->second : QImage());
        option->setSelected(state_.selected == film);
        option->setCompact(state_.compact);
        option->setHighlighted(hover_ == film);
    }
}

// Holds for either order of enter and leave: if B is entered before A is left, A's leave finds
// `hover_` at B and does not clear it.
void MotionPanel::setHover(FilmTemplate film, bool inside)
{
    if (inside)
        hover_ = film;
    else if (hover_ == film)
        hover_.reset();
    for (auto& [shown, option] : rows_)
        option->setHighlighted(hover_ == shown);
}

} // namespace kestrava
