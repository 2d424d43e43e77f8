/*
 * Builds a row of voice-over status texts and buttons and keeps it in step with the model. The
 * constructor creates the children once; `refresh` then shows, hides and relabels them from a
 * newly computed VoiceControlsState. Clicks only call the model or mark the row dirty, and the row
 * itself changes in `refresh`. The settings popover is tied to a model flag in both directions:
 * `followPopover` opens or closes it to match the flag, and its hide hook clears the flag.
 */
#include "panels/voice/VoiceControls.h"

#include "editor/VudovaModel.h"
#include "panels/voice/VoiceControlsState.h"
#include "panels/voice/VoiceSettings.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/KitLabel.h"
#include "shell/kit/Popover.h"
#include "shell/kit/RecordingSoundMenu.h"
#include "shell/kit/RefreshHub.h"
#include "shell/kit/Spinner.h"
#include "shell/kit/Symbols.h"

#include <QHBoxLayout>
#include <QLabel>

namespace kestrava {

namespace {

using P = EditorProperty;

// Plain text in `colour`, which follows the appearance.
QLabel* text(double pixels, ThemeColour colour, bool mono = false)
{
    auto* label = new KitLabel(QString(), pixels, QFont::Normal, colour);
    if (mono)
        label->setFont(Fonts::mono(pixels));
    return label;
}

// Adding the children to the layout makes `holder` their parent, so hiding the holder hides the
// whole group and deleting it deletes them. `trailing` is the right margin.
QWidget* group(std::initializer_list<QWidget*> children, int spacing, int trailing)
{
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, trailing, 0);
    row->setSpacing(spacing);
    for (QWidget* child : children)
        row->addWidget(child);
    return holder;
}

KitButton* quiet(const QString& title, double height, const QString& help)
{
    auto* button = new KitButton(QuietButtonStyle{height}, title);
    button->setToolTip(help);
    button->setAccessibleName(title);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

} // namespace

VoiceControls::VoiceControls(VudovaModel& model, RefreshHub& hub, DesktopServices* desktop, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
    , hub_(hub)
    , desktop_(desktop)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);

    progressText_ = text(11, Theme::muted, true);
    progress_ = group({new Spinner(12), progressText_}, 6, 4);
    failedText_ = text(12, Theme::danger);
    failedText_->setMaximumWidth(300);
    failedText_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* dismiss = new KitButton(IconButtonStyle{18, false});
    dismiss->setSymbol(QStringLiteral("xmark"));
    dismiss->setToolTip(QStringLiteral("Dismiss"));
    dismiss->setAccessibleName(QStringLiteral("Dismiss"));
    connect(dismiss, &QAbstractButton::clicked, this, [this] {
        // Only a failure is reset to idle, so a click that comes after the state has moved on does
        // not overwrite a run in progress.
        if (model_ && model_->voiceState().kind == VoiceState::Kind::failed)
            model_->setVoiceState(VoiceState::idle());
        hub_.markDirty(this);
    });
    failed_ = group({failedText_, dismiss}, 4, 0);
    auto* warning = new QLabel;
    warning->setPixmap(Symbols::pixmap(u"exclamationmark.triangle.fill", 14, Theme::playhead(), devicePixelRatioF()));
    overlapText_ = text(12, Theme::text);
    overlaps_ = group({warning, overlapText_}, 5, 4);

    stop_ = quiet(QStringLiteral("Stop"), 26, {});
    connect(stop_, &QAbstractButton::clicked, this, [this] {
        // `model_` is a QPointer and turns null when the model is destroyed, so the handlers test
        // it before use.
        if (model_)
            model_->stopVoice();
    });
    tighten_ = quiet(QStringLiteral("Tighten pauses"), 27,
        QStringLiteral("Close gaps and fit scenes to existing narration. No credits needed."));
    connect(tighten_, &QAbstractButton::clicked, this, [this] {
        if (model_)
            model_->tightenVoice();
    });
    soundMenu_ = new RecordingSoundMenu(model, hub);
    fit_ = quiet(QStringLiteral("Fit voice"), 26, QStringLiteral("Stretch scenes to fit every voice line."));
    connect(fit_, &QAbstractButton::clicked, this, [this] {
        if (model_)
            model_->fitStepsToVoice();
    });
    // The title stays empty here because `refresh` sets both label and accessible name from the
    // model's call to action.
    generate_ = quiet({}, 28, QStringLiteral("Speak every line that has no up-to-date audio"));
    generate_->setSymbol(QStringLiteral("waveform"));
    generate_->setSpacing(6);
    connect(generate_, &QAbstractButton::clicked, this, [this] {
        if (model_)
            model_->voiceAction();
    });
    settings_ = new KitButton(IconButtonStyle{26, false});
    settings_->setToolTip(QStringLiteral("Voice settings"));
    settings_->setAccessibleName(QStringLiteral("Voice settings"));
    connect(settings_, &QAbstractButton::clicked, this, [this] {
        // Only the flag is flipped; the popover opens or closes when `refresh` reaches
        // `followPopover`.
        if (model_)
            model_->setShowVoiceSettings(!model_->showVoiceSettings());
        hub_.markDirty(this);
    });
    // The order of this list is the order from left to right. The casts give its elements one
    // type, without which the loop's braced list would not compile.
    for (QWidget* child :
        {progress_, failed_, overlaps_, static_cast<QWidget*>(stop_), static_cast<QWidget*>(tighten_), soundMenu_,
            static_cast<QWidget*>(fit_), static_cast<QWidget*>(generate_), static_cast<QWidget*>(settings_)})
        row->addWidget(child);

    // The list has to cover what `Input::of` and `followPopover` read from the model; a property
    // left out would change without the row following.
    hub_.watch(this,
        {{P::voiceState, P::voice, P::script, P::recording, P::settings, P::walkthroughNotes, P::showsWalkthroughNotes,
             P::revisionActive, P::showVoiceSettings, P::hasVoiceKey, P::voiceID, P::voiceModel},
            {EditorDerived::voiceCTA}},
        [this] { refresh(); });
    // Fills the texts left empty above. The widget is not visible yet, so a popover that is
    // already wanted waits for a later refresh.
    refresh();
}

VoiceControls::~VoiceControls()
{
    // Unwatching comes first, so the hub cannot call `refresh` during teardown. The popover is a
    // child of the window and not of this row, so it is deleted here; if the window has already
    // deleted it, the pointer is null and nothing happens.
    hub_.unwatch(this);
    delete popover_.data();
}

void VoiceControls::refresh()
{
    if (!model_)
        return;
    using Status = VoiceControlsState::Status;
    const VoiceControlsState state = VoiceControlsState::of(VoiceControlsState::Input::of(*model_));
    // The status is a single value, so at most one of these three groups shows, and setting the
    // same text on the other labels does no harm.
    progress_->setVisible(state.status == Status::generating);
    failed_->setVisible(state.status == Status::failed);
    overlaps_->setVisible(state.status == Status::overlaps);
    progressText_->setText(state.statusText);
    failedText_->setText(state.statusText);
    failedText_->setToolTip(state.failure);
    overlapText_->setText(state.statusText);
    stop_->setVisible(state.stop);
    tighten_->setVisible(state.tighten);
    soundMenu_->setVisible(state.soundMenu);
    fit_->setVisible(state.fit);
    generate_->setVisible(state.generate);
    // With overlaps the button shrinks to its symbol, while the accessible name keeps the full
    // wording.
    generate_->setLabel(state.generateText ? state.generateLabel : QString());
    generate_->setAccessibleName(state.generateLabel);
    settings_->setSymbol(state.settingsSymbol);
    settings_->setEnabled(state.settingsEnabled);
    followPopover();
}

void VoiceControls::followPopover()
{
    const bool wanted = model_ && model_->showVoiceSettings();
    if (!wanted) {
        if (popover_)
            popover_->close();
        return;
    }
    // A popover that exists is left as it is, so repeated refreshes do not stack new ones.
    if (popover_ || !isVisible())
        return;
    popover_ = new Popover(window());
    auto* settings = new VoiceSettings(*model_, hub_, false, desktop_);
    QPalette background = settings->palette();
    background.setColor(QPalette::Window, Theme::panel());
    settings->setPalette(background);
    settings->setAutoFillBackground(true);
    popover_->setContent(settings);
    // The hook gets its own weak pointer, so it deletes the popover it was set on, whatever
    // `popover_` refers to by then.
    const QPointer<Popover> shown = popover_;
    popover_->setHideHook([this, shown] {
        // Without clearing the flag, the next refresh would open a popover again right after the
        // user dismissed it.
        if (model_ && model_->showVoiceSettings())
            model_->setShowVoiceSettings(false);
        // Deletion is deferred because the hook is called by the popover itself, which must not be
        // destroyed while its code is still running.
        if (shown)
            shown->deleteLater();
        hub_.markDirty(this);
    });
    popover_->open(*settings_, Popover::Edge::above);
}

} // namespace kestrava
