/*
 * Builds the bar's widgets once in the constructor and from then on only writes model state into
 * them. A click or key passes through act(), which runs a command on the model and marks the bar
 * dirty at the hub. The hub's watches lead back to refresh(), which condenses the model into a
 * TransportState and spreads its flags over visibility, enabled state and wording. The playhead
 * and the split button have narrower paths of their own, so that frequent changes there need not
 * redo the whole bar.
 */
#include "panels/timeline/TransportBar.h"

#include "editor/VudovaModel.h"
#include "panels/timeline/PlayButton.h"
#include "panels/timeline/TimelineGeometry.h"
#include "panels/timeline/TransportState.h"
#include "shell/Theme.h"
#include "shell/kit/BareLayout.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/Format.h"
#include "shell/kit/Hairline.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/KitLabel.h"
#include "shell/kit/RefreshHub.h"
#include "shell/kit/Shortcuts.h"
#include "shell/kit/Slider.h"
#include "shell/kit/Spinner.h"
#include "shell/kit/Wording.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>

namespace kestrava {

namespace {

// Serves both as the bar's side margin and as the gap between its clusters.
constexpr int inset = 12;
// How far the slider may stand from the model's zoom before refresh() corrects it: a difference of
// 0.004 is left alone, one of 0.006 is synced.
constexpr double zoomTolerance = 0.005;

// Plain text in `colour`, which follows the appearance.
QLabel* text(const QFont& font, ThemeColour colour)
{
    // The size and weight passed here are replaced by `font` on the next line; the constructor is
    // used for its colour.
    auto* label = new KitLabel(QString(), 12, QFont::Normal, colour);
    label->setFont(font);
    return label;
}

// A vertical hairline `height` points high with `room` points on each side.
QWidget* separator(int height, int room)
{
    // The line sits in a box whose margins are the room, so hiding the returned widget takes away
    // the line and its spacing together.
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(room, 0, room, 0);
    auto* line = new Hairline(true);
    line->setFixedHeight(height);
    layout->addWidget(line, 0, Qt::AlignVCenter);
    return box;
}

} // namespace

// The model is held through a QPointer, so commands and refreshes skip it once it is gone. The hub
// is a plain pointer that act() uses unchecked, so it must stay valid as long as a control can be
// used.
TransportBar::TransportBar(VudovaModel& model, RefreshHub& hub, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
    , hub_(&hub)
{
    setObjectName(QStringLiteral("transport"));
    setFixedHeight(barHeight);
    auto* bar = new QHBoxLayout(this);
    bar->setContentsMargins(inset, 0, inset, 0);
    bar->setSpacing(inset);

    // Timeline cluster.
    auto* timeline = new QWidget;
    auto* left = BareLayout::row(timeline, 8);
    toggle_ = iconButton(24, QStringLiteral("chevron.down"), {});
    connect(toggle_, &QAbstractButton::clicked, this,
        [this] { act([](VudovaModel& m) { m.setTracksOpen(!m.tracksOpen()); }); });
    left->addWidget(toggle_);
    auto* readout = new QHBoxLayout;
    readout->setSpacing(7);
    time_ = text(Fonts::mono(14, QFont::DemiBold), Theme::text);
    auto* slash = text(Fonts::text(12.5, QFont::Medium), Theme::muted);
    slash->setText(QStringLiteral("/"));
    duration_ = text(Fonts::mono(12.5, QFont::Medium), Theme::muted);
    for (QLabel* label : {time_, slash, duration_})
        readout->addWidget(label);
    left->addLayout(readout);
    left->addWidget(separator(17, 6));
    cancel_ = new KitButton(QuietButtonStyle{29}, QStringLiteral("Cancel video"));
    cancel_->setAccessibleName(cancel_->label());
    connect(cancel_, &QAbstractButton::clicked, this, [this] { act([](VudovaModel& m) { m.cancelCreation(); }); });
    stop_ = new KitButton(QuietButtonStyle{29}, QStringLiteral("Stop recording"));
    stop_->setSymbol(QStringLiteral("stop.fill"));
    stop_->setAccessibleName(stop_->label());
    connect(stop_, &QAbstractButton::clicked, this, [this] { act([](VudovaModel& m) { m.stopAgent(); }); });
    // Created without symbol or text, because both depend on whether the script has a capture;
    // refresh() fills them in.
    record_ = new KitButton(PlainButtonStyle{});
    record_->setSpacing(5);
    record_->setMinimumHeight(32);
    connect(record_, &QAbstractButton::clicked, this, [this] { act([](VudovaModel& m) { m.runAgent(); }); });
    // Kept as a member because it has to show and hide together with the split button.
    splitLine_ = separator(17, 4);
    split_ = iconButton(28, QStringLiteral("scissors"), {});
    split_->setAccessibleName(QStringLiteral("Split scene at playhead"));
    connect(split_, &QAbstractButton::clicked, this, [this] { act([](VudovaModel& m) { m.splitScene(); }); });
    for (QWidget* widget : {static_cast<QWidget*>(cancel_), static_cast<QWidget*>(stop_),
             static_cast<QWidget*>(record_), splitLine_, static_cast<QWidget*>(split_)})
        left->addWidget(widget);
    // Takes up the spare width, so the buttons stay next to the readout whichever of them are
    // hidden.
    left->addStretch(1);
    // The left and right clusters both get stretch 1 and the playback cluster 0. The outer two
    // therefore share the spare width equally, which keeps playback in the middle as long as
    // neither needs more than its share.
    bar->addWidget(timeline, 1);

    // Playback cluster.
    playback_ = new QWidget;
    auto* middle = BareLayout::row(playback_, 7);
    loop_ = iconButton(28, QStringLiteral("repeat"), {});
    connect(loop_, &QAbstractButton::clicked, this, [this] { act([](VudovaModel& m) { m.setLoops(!m.loops()); }); });
    auto* previous = iconButton(30, QStringLiteral("backward.end.fill"), QStringLiteral("Previous scene"), 14);
    connect(previous, &QAbstractButton::clicked, this, [this] { act([](VudovaModel& m) { m.previousScene(); }); });
    play_ = new PlayButton;
    // Shared by the button and the key. It asks the model at the moment of the press whether it is
    // playing, so it does not depend on what the button last showed.
    const auto playOrPause = [this] { act([](VudovaModel& m) { m.isPlaying() ? m.pause() : m.play(); }); };
    connect(play_, &QAbstractButton::clicked, this, playOrPause);
    auto* next = iconButton(30, QStringLiteral("forward.end.fill"), QStringLiteral("Next scene"), 14);
    connect(next, &QAbstractButton::clicked, this, [this] { act([](VudovaModel& m) { m.nextScene(); }); });
    focus_ = iconButton(28, QStringLiteral("arrow.up.left.and.arrow.down.right"),
        Wording::adapt(QString::fromUtf8("Focus on the movie (⇧⌘F)")));
    const auto flipFocus = [this] { act([](VudovaModel& m) { m.setFocusMode(!m.focusMode()); }); };
    connect(focus_, &QAbstractButton::clicked, this, flipFocus);
    for (QWidget* widget : {static_cast<QWidget*>(loop_), static_cast<QWidget*>(previous), static_cast<QWidget*>(play_),
             static_cast<QWidget*>(next), static_cast<QWidget*>(focus_)})
        middle->addWidget(widget, 0, Qt::AlignVCenter);
    bar->addWidget(playback_, 0);

    // Status cluster.
    status_ = new QWidget;
    auto* right = BareLayout::row(status_, 6);
    right->addStretch(1);
    // Spinner, text and stop button share one parent, so a single setVisible() in refresh()
    // switches all three.
    musicProgress_ = new QWidget;
    auto* progress = BareLayout::row(musicProgress_, 6);
    progress->addWidget(new Spinner(12));
    musicText_ = text(Fonts::text(12), Theme::muted);
    progress->addWidget(musicText_);
    auto* stopMusic = new KitButton(QuietButtonStyle{27}, QStringLiteral("Stop"));
    stopMusic->setAccessibleName(QStringLiteral("Stop"));
    connect(stopMusic, &QAbstractButton::clicked, this, [this] { act([](VudovaModel& m) { m.stopMusic(); }); });
    progress->addWidget(stopMusic);
    right->addWidget(musicProgress_);
    musicProblem_ = iconButton(26, QStringLiteral("music.note.slash"), {});
    // iconButton() sets the symbol without a colour, so it is set again here to make it stand out
    // as a problem.
    musicProblem_->setSymbol(QStringLiteral("music.note.slash"), Theme::danger);
    musicProblem_->setAccessibleName(QStringLiteral("Music unavailable. Show details"));
    connect(musicProblem_, &QAbstractButton::clicked, this, [this] {
        act([](VudovaModel& m) {
            m.closeTools();
            m.setShowMusic(true);
        });
    });
    right->addWidget(musicProblem_);
    voiceSlot_ = new QWidget;
    // The empty layout is needed from the start: setVoiceControls() fetches it from the slot and
    // uses it without a check.
    BareLayout::row(voiceSlot_, 0);
    right->addWidget(voiceSlot_);
    zoomLine_ = separator(18, 4);
    right->addWidget(zoomLine_);
    zoomOut_ = iconButton(22, QStringLiteral("minus.magnifyingglass"), QStringLiteral("Zoom out"));
    connect(zoomOut_, &QAbstractButton::clicked, this, [this] {
        // Steps from the model's zoom and not from the slider, which may differ from it by up to
        // zoomTolerance.
        act([](VudovaModel& m) { m.setTimelineZoom(TimelineGeometry::steppedZoom(m.timelineZoom(), false)); });
    });
    zoom_ = new Slider(TimelineGeometry::minimumZoom, TimelineGeometry::maximumZoom, 0.01);
    zoom_->setAccessibleName(QStringLiteral("Timeline zoom"));
    zoom_->setMinimumWidth(48);
    zoom_->setMaximumWidth(94);
    zoom_->setFixedWidth(82);
    connect(zoom_, &Slider::edited, this,
        [this](double value) { act([value](VudovaModel& m) { m.setTimelineZoom(value); }); });
    zoomIn_ = iconButton(22, QStringLiteral("plus.magnifyingglass"), QStringLiteral("Zoom in"));
    connect(zoomIn_, &QAbstractButton::clicked, this, [this] {
        act([](VudovaModel& m) { m.setTimelineZoom(TimelineGeometry::steppedZoom(m.timelineZoom(), true)); });
    });
    for (QWidget* widget :
        {static_cast<QWidget*>(zoomOut_), static_cast<QWidget*>(zoom_), static_cast<QWidget*>(zoomIn_)})
        right->addWidget(widget, 0, Qt::AlignVCenter);
    bar->addWidget(status_, 1);

    // The keys of the buttons; each follows its button's state.
    run_ = keys(int(Shortcut::runScenes),
        [this] { act([this](VudovaModel& m) { stop_->isVisible() ? m.stopAgent() : m.runAgent(); }); });
    playKey_ = keys(int(Shortcut::playPause), playOrPause);
    focusKey_ = keys(int(Shortcut::focusMovie), flipFocus);

    using P = EditorProperty;
    using D = EditorDerived;
    // Lists what refresh() depends on. A property that refresh() newly reads has to be added here
    // too, or the bar keeps the old value until something else refreshes it.
    hub.watch(this,
        {{P::tracksOpen, P::script, P::progressLabel, P::runState, P::urlText, P::recording, P::loops, P::isPlaying,
             P::preparingAudio, P::focusMode, P::musicOperation, P::showMusic, P::revisionActive, P::musicIssue,
             P::voiceState, P::timelineZoom},
            {D::scriptLocked}},
        [this] { refresh(); });
    // A change in whether a split is possible updates just the split button when nothing else has
    // changed.
    hub.watch(this, {{P::recording, P::mode}, {D::canSplit}}, [this] { refreshSplit(); });
    hub.watchPlayhead(this, [this](double seconds) { showTime(seconds); });
    // Comes last because refresh() uses the widgets and the three key actions without null checks.
    refresh();
}

// With an empty `help` neither tooltip nor accessible name is set. Buttons whose wording depends
// on state, such as the loop button, pass none and get theirs later.
KitButton* TransportBar::iconButton(double size, const QString& symbol, const QString& help, double points)
{
    auto* button = new KitButton(IconButtonStyle{size});
    button->setSymbol(symbol, std::nullopt, points);
    if (!help.isEmpty()) {
        button->setToolTip(help);
        button->setAccessibleName(help);
    }
    return button;
}

// Takes the Shortcut as an int, which keeps that type out of the header; pass only values cast
// from a Shortcut. The action works wherever the focus is in the window.
QAction* TransportBar::keys(int shortcut, std::function<void()> run)
{
    auto* action = new QAction(this);
    Shortcuts::attach(*action, Shortcut(shortcut));
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, std::move(run));
    // Being the action's parent is not enough: Qt fires a shortcut only for an action that has
    // been added to a widget.
    addAction(action);
    return action;
}

void TransportBar::act(const std::function<void(VudovaModel&)>& command)
{
    if (model_)
        command(*model_);
    // Marks the bar even if the command changed nothing. A slider dragged to a value the model did
    // not take may cause no property change that would move it back.
    hub_->markDirty(this);
}

// Deletes the controls already in the slot before adding the new ones, so pointers to the old ones
// become invalid and `controls` must not be the widget that is already there. Null just empties
// the slot.
void TransportBar::setVoiceControls(QWidget* controls)
{
    QLayout* layout = voiceSlot_->layout();
    // takeAt() only detaches the item, so the widget and its layout item are both deleted by hand.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (controls)
        layout->addWidget(controls);
}

QString TransportBar::timeText() const
{
    return time_->text();
}

QString TransportBar::lengthText() const
{
    return duration_->text();
}

void TransportBar::showTime(double seconds)
{
    // Runs for every playhead move, while the formatted time may stay the same; comparing first
    // avoids needless label updates.
    const QString readout = Format::timecode(seconds);
    if (time_->text() != readout)
        time_->setText(readout);
}

// Called from its own watch and from refresh(), so the button and its tooltip agree on either
// path.
void TransportBar::refreshSplit()
{
    if (!model_)
        return;
    const bool can = model_->canSplit();
    split_->setEnabled(can);
    split_->setToolTip(TransportState::splitHelp(can));
}

void TransportBar::refresh()
{
    if (!model_)
        return;
    const VudovaModel& model = *model_;
    const TransportState state(TransportState::Input::of(model));

    const bool open = model.tracksOpen();
    toggle_->setSymbol(open ? QStringLiteral("chevron.down") : QStringLiteral("chevron.up"));
    const QString toggleText = open ? QStringLiteral("Collapse timeline") : QStringLiteral("Show timeline");
    toggle_->setToolTip(toggleText);
    toggle_->setAccessibleName(toggleText);
    showTime(model.playhead());
    // An empty project lasts nothing, though the model keeps a tenth of a second for its geometry.
    duration_->setText(Format::timecode(model.script().steps.empty() ? 0 : model.duration()));

    using Slot = TransportState::Slot;
    // The slot has one value, so exactly one of these three buttons is shown.
    cancel_->setVisible(state.slot == Slot::cancelVideo);
    stop_->setVisible(state.slot == Slot::stopRecording);
    record_->setVisible(state.slot == Slot::record);
    const TransportState::Record record = TransportState::record(model.script().capture.has_value());
    record_->setSymbol(record.symbol, Theme::muted, 14);
    record_->setLabel(record.text);
    record_->setAccessibleName(record.text);
    record_->setToolTip(record.help);
    record_->setEnabled(state.recordEnabled);
    splitLine_->setVisible(state.showsSplit);
    split_->setVisible(state.showsSplit);
    refreshSplit();
    // The key follows the slot: on during a recording run even if recording could not be started
    // now, on with the record button only if that is enabled, and off while a video is made.
    run_->setEnabled(state.slot == Slot::stopRecording || (state.slot == Slot::record && state.recordEnabled));

    playback_->setEnabled(state.playbackEnabled);
    // Disabling the cluster also disables its child buttons, but the key actions belong to the bar
    // itself and have to be switched separately.
    playKey_->setEnabled(state.playbackEnabled);
    focusKey_->setEnabled(state.playbackEnabled);
    const bool loops = model.loops();
    loop_->setActive(loops);
    loop_->setToolTip(loops ? QStringLiteral("Loop is on") : QStringLiteral("Loop is off"));
    loop_->setAccessibleName(loop_->toolTip());
    // Has to precede setChecked(), which Qt ignores on a button that is not checkable. A click
    // then also flips the check by itself, and the next line puts back the model's value.
    loop_->setCheckable(true);
    loop_->setChecked(loops);
    play_->setState(model.isPlaying(), model.preparingAudio());
    focus_->setActive(model.focusMode());
    focus_->setSymbol(model.focusMode() ? QStringLiteral("arrow.down.right.and.arrow.up.left")
                                        : QStringLiteral("arrow.up.left.and.arrow.down.right"));

    status_->setEnabled(state.statusEnabled);
    musicProgress_->setVisible(state.showsMusicProgress);
    // The progress is shown only if a music operation exists, so this condition also guards the
    // dereference of the optional.
    if (state.showsMusicProgress)
        musicText_->setText(*model.musicOperation() == MusicOperation::composing
                ? QString::fromUtf8("Composing music…")
                : QString::fromUtf8("Importing audio…"));
    musicProblem_->setVisible(state.showsMusicProblem);
    musicProblem_->setToolTip(model.musicIssue().value_or(QString()));
    // The voice controls give way to the music progress, since both use the same part of the
    // cluster.
    voiceSlot_->setVisible(!state.showsMusicProgress);
    for (QWidget* widget :
        {zoomLine_, static_cast<QWidget*>(zoomOut_), static_cast<QWidget*>(zoom_), static_cast<QWidget*>(zoomIn_)})
        widget->setVisible(state.showsZoom);
    const double zoom = TimelineGeometry::heldZoom(model.timelineZoom());
    if (std::abs(zoom_->number() - zoom) > zoomTolerance)
        zoom_->sync(zoom);
}

} // namespace kestrava
