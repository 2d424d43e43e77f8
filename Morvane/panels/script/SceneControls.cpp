/*
 * Builds the editing controls for one scene's shot and keeps them level with the model. An edit
 * travels from a control's signal to write, which changes the shot inside the stored film style
 * through editFilm and marks the widget dirty; refresh then reads the shot back and puts it into
 * the controls. The local shot_ is therefore a display copy, replaced whenever the active film
 * holds a shot under id_. The constructor has to create the widgets and rows before its closing
 * refresh, because refresh uses them without null checks.
 */
#include "panels/script/SceneControls.h"

#include "editor/VudovaModel.h"
#include "panels/script/FocusPicture.h"
#include "panels/script/ShotNames.h"
#include "shell/Theme.h"
#include "shell/kit/Field.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/Format.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/KitLabel.h"
#include "shell/kit/Mnemonic.h"
#include "shell/kit/RefreshHub.h"
#include "shell/kit/Slider.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QMenu>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kestrava {

namespace {

KitButton* menuButton()
{
    auto* button = new KitButton(PlainButtonStyle{Theme::accent});
    button->setFont(Fonts::text(13));
    button->setTrailingSymbol(QStringLiteral("chevron.down"), {}, 9);
    return button;
}

// The layout takes the control into the row, so refresh can hide a label and its control together
// by hiding the row.
QWidget* labelledRow(const QString& label, QWidget* control)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(new KitLabel(label, 13));
    line->addStretch(1);
    line->addWidget(control);
    return row;
}

} // namespace

// `index` is zero-based and `shot` is only the starting copy; the refresh at the end replaces it
// if the active film already stores a shot for `id`.
SceneControls::SceneControls(
    VudovaModel& model, RefreshHub& hub, const QUuid& id, int index, const ShotPlan& shot, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
    , hub_(hub)
    , id_(id)
    , index_(index)
    , shot_(shot)
{
    setObjectName(QStringLiteral("sceneControls"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(9);

    auto* header = new QHBoxLayout;
    scenes_ = menuButton();
    scenes_->setFont(Fonts::text(13, QFont::Medium));
    auto* sceneMenu = new QMenu;
    // Filled again each time it opens, so added, moved or renamed scenes appear without the hub
    // having to watch for them here.
    connect(sceneMenu, &QMenu::aboutToShow, this, [this, sceneMenu] { fillScenes(*sceneMenu); });
    scenes_->setMenu(sceneMenu);
    fillScenes(*sceneMenu);
    accent_ = new KitButton(PlainButtonStyle{});
    accent_->setFont(Fonts::mono(11));
    accent_->setSymbol(QStringLiteral("waveform"));
    accent_->setToolTip(QStringLiteral("Jump to the music accent"));
    accent_->setAccessibleName(QStringLiteral("Jump to the music accent"));
    header->addWidget(scenes_);
    header->addStretch(1);
    header->addWidget(accent_);
    column->addLayout(header);

    observation_ = new KitLabel({}, 12, QFont::Normal, Theme::muted);
    observation_->setWordWrap(true);
    observation_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(observation_);

    using Camera = ShotPlan::Camera;
    using Framing = ShotPlan::Framing;
    using Transition = ShotPlan::Transition;
    using Title = ShotPlan::Title;
    // Each call also sets its row pointer through the reference parameter, so the rows can be
    // added to the column only after these four calls. Camera, transition and title always have a
    // value and are wrapped in an optional to fit the shared reader; framing is passed as it is,
    // since a shot may have none.
    camera_ = choice<Camera>(
        QStringLiteral("Camera"), cameraRow_, [](const ShotPlan& s) { return std::optional(s.camera); },
        QStringLiteral("Change Camera"), [](ShotPlan& s, Camera v) { s.camera = v; }, &ShotNames::camera);
    framing_ = choice<Framing>(
        QStringLiteral("Framing"), framingRow_, [](const ShotPlan& s) { return s.framing; },
        QStringLiteral("Change Framing"), [](ShotPlan& s, Framing v) { s.framing = v; }, &ShotNames::framing);
    transition_ = choice<Transition>(
        QStringLiteral("Transition"), transitionRow_, [](const ShotPlan& s) { return std::optional(s.transition); },
        QStringLiteral("Change Transition"), [](ShotPlan& s, Transition v) { s.transition = v; },
        &ShotNames::transition);
    title_ = choice<Title>(
        QStringLiteral("Title"), titleRow_, [](const ShotPlan& s) { return std::optional(s.title); },
        QStringLiteral("Change Title Layout"), [](ShotPlan& s, Title v) { s.title = v; }, &ShotNames::title);
    for (QWidget* row : {cameraRow_, framingRow_, transitionRow_, titleRow_})
        column->addWidget(row);

    keepsCaption_ = new KitLabel(
        QStringLiteral("This scene keeps subtitles clear of actions and effects."), 11.5, QFont::Normal, Theme::muted);
    keepsCaption_->setWordWrap(true);
    column->addWidget(keepsCaption_);
    headline_ = new Field;
    headline_->setPlaceholderText(QStringLiteral("Use scene caption"));
    headline_->setAccessibleName(QStringLiteral("Title text, up to 50 characters"));
    column->addWidget(headline_);

    disclosure_ = new KitButton(PlainButtonStyle{}, QStringLiteral("Focus and timing"));
    disclosure_->setFont(Fonts::text(12));
    disclosure_->setSymbol(QStringLiteral("chevron.right"), {}, 9);
    disclosure_->setAccessibleName(QStringLiteral("Focus and timing"));
    column->addWidget(disclosure_, 0, Qt::AlignLeft);
    details_ = new QWidget;
    auto* detail = new QVBoxLayout(details_);
    detail->setContentsMargins(0, 5, 0, 0);
    detail->setSpacing(6);
    picture_ = new FocusPicture;
    detail->addWidget(picture_);
    // The landing point stays between 0.1 and 0.9 of the range, while travel below may use all of
    // 0 to 1; both move in steps of 0.01.
    landAt_ = new Slider(0.1, 0.9, 0.01);
    landAt_->setValueText([](double at) { return ShotNames::percent(at); });
    landAt_->setAccessibleName(QStringLiteral("Land at"));
    travel_ = new Slider(0, 1, 0.01);
    travel_->setAccessibleName(QStringLiteral("Travel"));
    for (auto [label, slider] : {std::pair{"Land at", landAt_}, std::pair{"Travel", travel_}}) {
        auto* line = new QHBoxLayout;
        auto* name = new KitLabel(QString::fromUtf8(label), 12);
        name->setFixedWidth(56);
        line->addWidget(name);
        line->addWidget(slider, 1);
        detail->addLayout(line);
    }
    details_->hide();
    column->addWidget(details_);

    connect(accent_, &QAbstractButton::clicked, this, [this] {
        if (!model_)
            return;
        // The timeline is read again at the click, because it may have changed since the last
        // refresh. Sync points are looked up by scene index, and the list may be shorter than that
        // index or hold no point there; either way nothing is sought.
        const std::optional<FilmTimeline> timeline = model_->filmTimeline();
        if (!timeline || index_ >= int(timeline->syncPoints.size()) || !timeline->syncPoints[std::size_t(index_)])
            return;
        if (model_->isPlaying())
            model_->pause();
        model_->seek(*timeline->syncPoints[std::size_t(index_)]);
    });
    // textEdited is sent for typing but not for setText, so the text that refresh puts into the
    // field is not written back as an edit.
    connect(headline_, &QLineEdit::textEdited, this, [this](const QString& text) {
        write(QStringLiteral("Edit Headline"), ShotNames::group(QStringLiteral("Edit Headline"), id_),
            [text](ShotPlan& s) { s.headline = text; });
    });
    connect(disclosure_, &QAbstractButton::clicked, this, [this] {
        details_->setVisible(!details_->isVisible());
        disclosure_->setSymbol(
            details_->isVisible() ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"), {}, 9);
    });
    // Both coordinates are set in one change, so undo can't restore one without the other. The
    // group is built from a name and the scene id, which keeps moves on different scenes apart.
    connect(picture_, &FocusPicture::moved, this, [this](QPointF focus) {
        write(QStringLiteral("Set Focus"), ShotNames::group(QStringLiteral("focus"), id_), [focus](ShotPlan& s) {
            s.x = focus.x();
            s.y = focus.y();
        });
    });
    connect(picture_, &FocusPicture::centred, this, [this] {
        // Centring passes no group, unlike the moves above, so it isn't offered for merging with
        // them.
        write(QStringLiteral("Center Focus"), std::nullopt, [](ShotPlan& s) {
            s.x = 0.5;
            s.y = 0.5;
        });
    });
    connect(landAt_, &Slider::edited, this, [this](double value) {
        write(QStringLiteral("Time Camera"), ShotNames::group(QStringLiteral("Time Camera"), id_),
            [value](ShotPlan& s) { s.at = value; });
    });
    connect(travel_, &Slider::edited, this, [this](double value) {
        write(QStringLiteral("Adjust Shot"), ShotNames::group(QStringLiteral("Adjust Shot"), id_),
            [value](ShotPlan& s) { s.strength = value; });
    });

    using P = EditorProperty;
    // These cover what refresh reads from the model: the shot, captions setting, thumbnail and
    // music accent among them. A new model value shown in refresh needs its property in this list,
    // or the controls go stale.
    hub.watch(this, {{P::script, P::settings, P::thumbnails, P::music, P::voice, P::regions}}, [this] { refresh(); });
    refresh();
}

// Ties one enum field of the shot to a menu button. `read`, `assign` and `name` are the only parts
// that know the field: picking an entry passes `assign` to write, and the closure stored in marks_
// uses `read` and `name` to update the label and check marks on each refresh.
template <typename E>
KitButton* SceneControls::choice(const QString& label, QWidget*& row,
    std::function<std::optional<E>(const ShotPlan&)> read, const QString& action,
    std::function<void(ShotPlan&, E)> assign, QString (*name)(E))
{
    KitButton* button = menuButton();
    button->setAccessibleName(label);
    auto* menu = new QMenu;
    auto* options = new QActionGroup(menu);
    options->setExclusive(true);
    for (const auto& [value, stored] : JsonEnumNames<E>::names) {
        QAction* item = menu->addAction(Mnemonic::escaped(name(value)));
        item->setCheckable(true);
        options->addAction(item);
        // triggered comes from choosing an entry, not from setChecked, so the marks that refresh
        // sets don't start another write.
        connect(item, &QAction::triggered, this, [this, action, assign, value = value] {
            write(action, ShotNames::group(action, id_), [assign, value](ShotPlan& s) { assign(s, value); });
        });
    }
    button->setMenu(menu);
    row = labelledRow(label, button);
    marks_.push_back([this, button, menu, read, name] {
        const std::optional<E> current = read(shot_);
        // A shot without framing shows the first option's name and marks none.
        const QString shown = current ? name(*current) : name(JsonEnumNames<E>::names[0].first);
        if (button->label() != shown) {
            button->setLabel(shown);
            button->setAccessibleDescription(shown);
        }
        const QList<QAction*> items = menu->actions();
        // Entry i stands for names[i], so this menu must hold nothing but the options, in table
        // order; a divider would shift the marks. Without a current value all entries are
        // unchecked.
        for (qsizetype i = 0; i < items.size(); ++i)
            items[i]->setChecked(current && JsonEnumNames<E>::names[std::size_t(i)].first == *current);
    });
    return button;
}

void SceneControls::fillScenes(QMenu& menu)
{
    menu.clear();
    if (!model_)
        return;
    const std::vector<DemoStep>& steps = model_->script().steps;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // The id is copied because the step list can change while the menu is open; an index or a
        // reference could then point at another scene or at nothing.
        const QUuid step = steps[i].id;
        menu.addAction(Mnemonic::escaped(QString::number(i + 1) + QStringLiteral("   ") + model_->sceneTitle(steps[i])),
            this, [this, step] {
                if (model_)
                    model_->selectStep(step);
            });
    }
}

// A scene can move, so its index changes here while id_ stays fixed for the widget's life. The
// refresh that follows prefers the model's stored shot to the one passed in.
void SceneControls::setShot(int index, const ShotPlan& shot)
{
    index_ = index;
    shot_ = shot;
    refresh();
}

// shot_ is left alone here: the change is applied to the stored style, and the display copy
// catches up at the next refresh. The shot is looked up by id inside the edit, so a style without
// a direction, or one that has no such shot, stays as it was.
void SceneControls::write(const QString& action, std::optional<QString> group, std::function<void(ShotPlan&)> change)
{
    if (!model_)
        return;
    const QUuid id = id_;
    model_->editFilm(action, group, [id, change](FilmStyle& style) {
        if (!style.direction)
            return;
        const auto found = style.direction->shots.find(id);
        if (found != style.direction->shots.end())
            change(found->second);
    });
    // A refused edit shows the stored shot again.
    hub_.markDirty(this);
}

void SceneControls::refresh()
{
    if (!model_)
        return;
    const VudovaModel& model = *model_;
    // With no active film, no direction or no shot for this scene, the last known shot_ stays on
    // display.
    if (const std::optional<FilmStyle> film = model.activeFilm(); film && film->direction) {
        const auto found = film->direction->shots.find(id_);
        if (found != film->direction->shots.end())
            shot_ = found->second;
    }
    // For index_ 0 in a script of five steps this reads "Scene 1 of 5".
    const QString scene = QStringLiteral("Scene ") + QString::number(index_ + 1) + QStringLiteral(" of ")
        + QString::number(model.script().steps.size());
    if (scenes_->label() != scene) {
        scenes_->setLabel(scene);
        scenes_->setAccessibleName(scene);
    }
    const std::optional<FilmTimeline> timeline = model.filmTimeline();
    // No timeline, an index past the list and an empty entry all end as no accent, which hides the
    // button.
    const std::optional<double> accent = timeline && index_ < int(timeline->syncPoints.size())
        ? timeline->syncPoints[std::size_t(index_)]
        : std::nullopt;
    accent_->setVisible(accent.has_value());
    if (accent)
        accent_->setLabel(Format::timecode(*accent));
    observation_->sync(shot_.observation);
    for (const auto& mark : marks_)
        mark();
    // The first scene, index 0, has no scene before it to come from, so it offers no transition.
    transitionRow_->setVisible(index_ >= 1);
    const std::optional<FilmStyle> film = model.activeFilm();
    const bool titles = model.settings().captionsEnabled && film && film->usesTitles();
    titleRow_->setVisible(titles);
    // The timeline's shot can carry a different title from the stored one. If the stored shot asks
    // for another layout but the timeline has it as caption, the note about subtitles takes the
    // place of the title field; if both differ from caption, the field shows. With titles off,
    // neither does.
    const bool plannedCaption = timeline && index_ < int(timeline->shots.size()) && timeline->shots[std::size_t(index_)]
        && timeline->shots[std::size_t(index_)]->title == ShotPlan::Title::caption;
    const bool ownTitle = titles && shot_.title != ShotPlan::Title::caption;
    keepsCaption_->setVisible(ownTitle && plannedCaption);
    headline_->setVisible(ownTitle && !plannedCaption);
    // Setting equal text would still move the cursor to the end, which would disturb typing in the
    // middle of the headline.
    if (headline_->text() != shot_.headline) {
        const QSignalBlocker block(headline_);
        headline_->setText(shot_.headline);
    }
    const auto thumbnail = model.thumbnails().find(id_);
    picture_->setVisible(thumbnail != model.thumbnails().end());
    if (thumbnail != model.thumbnails().end())
        picture_->setPicture(thumbnail->second);
    picture_->setFocusPoint({shot_.x, shot_.y});
    landAt_->sync(shot_.at);
    landAt_->setAccessibleDescription(ShotNames::percent(shot_.at));
    travel_->sync(shot_.strength);
}

} // namespace kestrava
