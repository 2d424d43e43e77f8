/*
 * Builds the controls that edit the active camera style and shows that style in them. The slider
 * and check boxes ask the model to edit the style, each with a small function that changes one
 * field. The way back is separate: the owner calls showState, which writes a computed state into
 * the widgets. The model is held weakly, so handlers check it first; the hub is a plain reference
 * and must outlive this widget.
 */
#include "panels/film/MotionControls.h"

#include "editor/VudovaModel.h"
#include "panels/film/MotionState.h"
#include "shell/Theme.h"
#include "shell/kit/BareLayout.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/KitLabel.h"
#include "shell/kit/Mnemonic.h"
#include "shell/kit/RefreshHub.h"
#include "shell/kit/Slider.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kestrava {

namespace {

// Brings a box in line with the state with its signals blocked, so that showing a value is not
// taken for a choice of the user.
void sync(QCheckBox& box, bool on)
{
    if (box.isChecked() == on)
        return;
    const QSignalBlocker block(&box);
    box.setChecked(on);
}

} // namespace

MotionControls::MotionControls(VudovaModel& model, RefreshHub& hub, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
    , hub_(hub)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 0, 4, 0);
    column->setSpacing(11);
    column->addWidget(intensityRow());
    titles_ = toggle(QStringLiteral("Animate titles"), QStringLiteral("Change Titles"),
        [](bool on, FilmStyle& style) { style.titles = on; });
    titles_->setToolTip(QStringLiteral("Use short captions as titles when no click or effect is in the way."));
    column->addWidget(titles_);
    backdrop_ = toggle(QStringLiteral("Use template background"), QStringLiteral("Change Background"),
        [](bool on, FilmStyle& style) { style.useBackdrop = on; });
    column->addWidget(backdrop_);
    result_ = toggle(QStringLiteral("Show result first"), QStringLiteral("Change Opening"),
        [](bool on, FilmStyle& style) { style.openOnResult = on; });
    column->addWidget(result_);
    column->addWidget(resultFrame());
    recordingNote_
        = new KitLabel(QStringLiteral("The camera appears after recording."), 12, QFont::Normal, Theme::muted);
    recordingNote_->setWordWrap(true);
    column->addWidget(recordingNote_);
}

// `change` is a plain function pointer, so the lambdas passed in must capture nothing; it is
// copied into the handler together with the action name.
QCheckBox* MotionControls::toggle(const QString& label, const QString& action, void (*change)(bool, FilmStyle&))
{
    auto* box = new QCheckBox(Mnemonic::escaped(label));
    box->setFont(Fonts::text(12.5));
    box->setAccessibleName(label);
    // `clicked` comes from a click and not from setChecked, so showState cannot start an edit
    // through it.
    connect(box, &QAbstractButton::clicked, this, [this, action, change](bool on) {
        if (model_)
            model_->editFilm(action, std::nullopt, [change, on](FilmStyle& style) { change(on, style); });
        hub_.markDirty(this);
    });
    return box;
}

QWidget* MotionControls::intensityRow()
{
    auto* holder = new QWidget;
    auto* row = BareLayout::row(holder, 9);
    row->addWidget(new KitLabel(QStringLiteral("Intensity"), 12.5));
    intensity_ = new Slider(0, 1, 0.001);
    intensity_->setAccessibleName(QStringLiteral("Motion intensity"));
    // The slider's value from 0 to 1 is stored as it is. Unlike the check boxes, this edit passes
    // a key, "motion", beside its action name.
    connect(intensity_, &Slider::edited, this, [this](double value) {
        if (model_)
            model_->editFilm(QStringLiteral("Adjust Motion"), QStringLiteral("motion"),
                [value](FilmStyle& style) { style.intensity = value; });
        hub_.markDirty(this);
    });
    row->addWidget(intensity_, 1);
    percent_ = new KitLabel({}, 11.5, QFont::Normal, Theme::muted);
    percent_->setFont(Fonts::mono(11.5));
    percent_->setFixedWidth(38);
    percent_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(percent_);
    return holder;
}

QWidget* MotionControls::resultFrame()
{
    resultFrame_ = new QWidget;
    auto* column = BareLayout::column(resultFrame_, 6);
    resultRow_ = new QWidget;
    auto* row = BareLayout::row(resultRow_, 6);
    heroTime_ = new KitButton(PlainButtonStyle{Theme::accent});
    heroTime_->setSymbol(QStringLiteral("viewfinder"));
    heroTime_->setFont(Fonts::mono(11.5));
    heroTime_->setToolTip(QStringLiteral("Go to the result frame"));
    heroTime_->setAccessibleName(QStringLiteral("Go to the result frame"));
    connect(heroTime_, &QAbstractButton::clicked, this, [this] {
        if (!model_)
            return;
        // The timeline is asked for at the click, not kept, so the jump uses the current result
        // time. Without a timeline nothing happens, and playback is not paused either.
        const std::optional<FilmTimeline> timeline = model_->filmTimeline();
        if (!timeline)
            return;
        // Playback stops first so that it does not run on from the result frame.
        if (model_->isPlaying())
            model_->pause();
        model_->seek(timeline->heroTime);
    });
    row->addWidget(heroTime_);
    row->addStretch(1);
    useFrame_ = new KitButton(QuietButtonStyle{26}, QStringLiteral("Use current frame"));
    useFrame_->setAccessibleName(useFrame_->label());
    connect(useFrame_, &QAbstractButton::clicked, this, [this] {
        if (model_)
            model_->useResultFrame();
    });
    row->addWidget(useFrame_);
    column->addWidget(resultRow_);
    noRoom_ = new KitLabel(
        QStringLiteral("No room for a preview before the first action. Choose a later result or extend the opening."),
        11.5, QFont::Normal, Theme::muted);
    noRoom_->setWordWrap(true);
    column->addWidget(noRoom_);
    return resultFrame_;
}

// Leaves the widgets as they were when no style is active.
void MotionControls::showState(const MotionState& state)
{
    if (!state.active)
        return;
    const FilmStyle& style = *state.active;
    intensity_->sync(style.intensity);
    percent_->sync(state.percent);
    // The box shows usesTitles(), while a click writes the `titles` field.
    sync(*titles_, style.usesTitles());
    titles_->setEnabled(state.titlesEnabled);
    sync(*backdrop_, style.useBackdrop);
    if (result_->text() != state.resultLabel) {
        result_->setText(state.resultLabel);
        result_->setAccessibleName(state.resultLabel);
    }
    sync(*result_, style.openOnResult);
    // This holder contains both the time row and the no-room note, so hiding it hides both,
    // whatever `noRoom` says.
    resultFrame_->setVisible(state.resultRow);
    if (state.resultRow && heroTime_->label() != state.heroTime)
        heroTime_->setLabel(state.heroTime);
    useFrame_->setEnabled(state.canUseFrame);
    noRoom_->setVisible(state.noRoom);
    // One flag drives both: the note shows exactly while "Use current frame" is disabled.
    recordingNote_->setVisible(!state.canUseFrame);
}

} // namespace kestrava
