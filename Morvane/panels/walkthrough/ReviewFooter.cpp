/*
 * Builds the foot of the review sidebar as four stacked state widgets and shows one of them at a
 * time. The constructor creates the widgets once, with little or no live data in them. refresh()
 * then picks the state from the model and the current review and fills in that state's widgets.
 * Clicks go the other way: handlers write to the model or the review, and the RefreshHub watch or
 * a direct refresh() call brings the result back to the screen. The alert and the two popovers are
 * opened on the window, so the footer tracks them through QPointers and deletes them itself.
 */
#include "panels/walkthrough/ReviewFooter.h"

#include "capture/WalkthroughReview.h"
#include "editor/VudovaModel.h"
#include "panels/walkthrough/ReviewState.h"
#include "panels/walkthrough/SegmentTrough.h"
#include "panels/walkthrough/SymbolView.h"
#include "shell/Theme.h"
#include "shell/kit/Alert.h"
#include "shell/kit/BareLayout.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/KitLabel.h"
#include "shell/kit/Mnemonic.h"
#include "shell/kit/PlannerNames.h"
#include "shell/kit/Popover.h"
#include "shell/kit/RefreshHub.h"
#include "shell/kit/Spinner.h"
#include "shell/kit/Switch.h"
#include "shell/kit/Wording.h"

#include <QActionGroup>
#include <QBoxLayout>
#include <QMenu>
#include <QShortcut>

#include <utility>

namespace kestrava {

namespace {

using Footer = ReviewState::Footer;

// A text button whose accessible name is copied from `text` once, here. Buttons made with an empty
// text, such as voice_ and provider_, need both the label and the accessible name set later;
// refresh() does that for those two, while language_ gets a fixed accessible name in readyState().
KitButton* plain(const QString& text, ThemeColour colour, double pixels)
{
    auto* button = new KitButton(PlainButtonStyle{colour}, text);
    button->setFont(Fonts::text(pixels));
    button->setAccessibleName(text);
    return button;
}

} // namespace

// parts_ has to be filled before the body runs, because readyState() calls the part factories
// while it builds. The hub watch comes last, when the widgets that refresh() writes to exist.
ReviewFooter::ReviewFooter(VudovaModel& model, RefreshHub& hub, ReviewParts parts, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
    , parts_(std::move(parts))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 13, 14, 13);
    layout->setSpacing(8);
    // The slot of a state is its Footer value, and refresh() compares the same numbers to decide
    // visibility. The four enumerators must therefore stay within 0 to 3 and be distinct; another
    // state needs a larger states_ array and a larger loop bound in refresh().
    states_[int(Footer::transcribing)] = transcribingState();
    states_[int(Footer::speechChoice)] = speechState();
    states_[int(Footer::progress)] = progressState();
    states_[int(Footer::ready)] = readyState();
    for (QWidget* state : states_)
        layout->addWidget(state);

    // The window context lets the key work while the focus is in another widget of the same
    // window, such as a text field. write_ exists in all four states, so the handler checks that
    // it is visible, which is false while its state widget is hidden, and enabled, since
    // pressWrite() tests neither.
    auto* writeKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this);
    writeKey->setContext(Qt::WindowShortcut);
    connect(writeKey, &QShortcut::activated, this, [this] {
        if (write_->isVisible() && write_->isEnabled())
            pressWrite();
    });

    using P = EditorProperty;
    using D = EditorDerived;
    // The model values that cause a refresh. If refresh() starts to read another model property,
    // add it here, or the footer can go on showing the old value until something else triggers a
    // refresh. Changes to the review object are not covered by this list, which is why several
    // handlers call refresh() themselves.
    hub.watch(this,
        {{P::recording, P::revisionActive, P::hasVoiceKey, P::voiceID, P::voiceModel, P::voices, P::plannerSource,
             P::autoVoice, P::directingShots, P::progressLabel, P::musicOperation, P::voiceState,
             P::showPlannerSettings, P::walkthroughNotes, P::showsWalkthroughNotes, P::music},
            {D::scriptLocked, D::needsSignIn}},
        [this] { refresh(); });
}

ReviewFooter::~ReviewFooter()
{
    // These are created on window(), so they do not go away with the footer's own children. The
    // voice popover's hide hook also captures `this`, so it must not outlive the footer. Deleting
    // a null pointer does nothing, so no check is needed when none is open.
    delete scribeAlert_.data();
    delete voicePopover_.data();
    delete plannerPopover_.data();
}

// The state widgets are created without a parent; the constructor's layout takes them over when it
// adds them. The text stays empty until refresh() enters this state.
QWidget* ReviewFooter::transcribingState()
{
    auto* state = new QWidget;
    QHBoxLayout* layout = BareLayout::row(state, 8);
    transcribingSpinner_ = new Spinner(16);
    layout->addWidget(transcribingSpinner_);
    transcribingText_ = new KitLabel({}, 12.5);
    layout->addWidget(transcribingText_);
    layout->addStretch(1);
    stopTranscription_ = new KitButton(QuietButtonStyle{29}, QStringLiteral("Stop"));
    stopTranscription_->setAccessibleName(QStringLiteral("Stop"));
    // model_ is a QPointer and turns null when the model is destroyed first, so the handlers test
    // it at the moment of the click.
    connect(stopTranscription_, &QAbstractButton::clicked, this, [this] {
        if (model_)
            model_->stopTranscription();
    });
    layout->addWidget(stopTranscription_);
    return state;
}

QWidget* ReviewFooter::speechState()
{
    auto* state = new QWidget;
    QVBoxLayout* layout = BareLayout::column(state, 9);
    auto* heading = new KitButton(PlainButtonStyle{Theme::voice}, QStringLiteral("Use your explanation"));
    heading->setSymbol(QStringLiteral("mic.fill"));
    heading->setFont(Fonts::text(14, QFont::DemiBold));
    // The heading is a button just for its symbol and text style. Without mouse events and focus
    // it behaves as a label and is skipped by the Tab key.
    heading->setAttribute(Qt::WA_TransparentForMouseEvents);
    heading->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(heading, 0, Qt::AlignLeft);
    auto* text = new KitLabel(QStringLiteral("Turn what you said into editable notes for each scene. You’ll review "
                                             "them before AI writes the video."),
        12.5, QFont::Normal, Theme::muted);
    text->setWordWrap(true);
    layout->addWidget(text);
    transcribe_ = new KitButton(PrimaryButtonStyle{Theme::action, 34}, QStringLiteral("Transcribe microphone"));
    transcribe_->setTrailingSymbol(QStringLiteral("chevron.down"), std::nullopt, 10);
    transcribe_->setAccessibleName(transcribe_->label());
    transcribe_->setMenu(new QMenu(transcribe_));
    // The entries are built when the menu is about to open, so they match the choices_ and the
    // voice key of that moment, and neither setChoices() nor refresh() has to touch the menu.
    connect(transcribe_->menu(), &QMenu::aboutToShow, this, [this] { buildTranscribeMenu(); });
    layout->addWidget(transcribe_);
    noLanguage_
        = new KitLabel(QStringLiteral("No on-device language installed. Connect ElevenLabs or use scene notes."), 11.5,
            QFont::Normal, Theme::muted);
    noLanguage_->setWordWrap(true);
    layout->addWidget(noLanguage_);
    auto* actions = new QWidget;
    QHBoxLayout* actionRow = BareLayout::row(actions, 8);
    keepLocalChoice_ = plain(QStringLiteral("Keep local"), Theme::accent, 12);
    // Hides the review through the model, whereas the button with the same label in the ready
    // state calls keepWalkthroughLocal().
    connect(keepLocalChoice_, &QAbstractButton::clicked, this, [this] {
        if (model_)
            model_->hideWalkthroughReview();
    });
    actionRow->addWidget(keepLocalChoice_);
    actionRow->addStretch(1);
    notesOnly_ = plain(QStringLiteral("Use scene notes only"), Theme::accent, 12);
    connect(notesOnly_, &QAbstractButton::clicked, this, [this] {
        if (review_)
            review_->setSkipSpeech(true);
    });
    actionRow->addWidget(notesOnly_);
    layout->addWidget(actions);
    return state;
}

QWidget* ReviewFooter::progressState()
{
    auto* state = new QWidget;
    QHBoxLayout* layout = BareLayout::row(state, 8);
    layout->addWidget(new Spinner(16));
    progressText_ = new KitLabel({}, 13);
    layout->addWidget(progressText_);
    layout->addStretch(1);
    stopWrite_ = new KitButton(QuietButtonStyle{29}, QStringLiteral("Stop"));
    // The click calls stopRevision() whichever label refresh() has put on the button, "Stop" or
    // "Stop voice".
    connect(stopWrite_, &QAbstractButton::clicked, this, [this] {
        if (model_)
            model_->stopRevision();
    });
    layout->addWidget(stopWrite_);
    return state;
}

QWidget* ReviewFooter::readyState()
{
    auto* state = new QWidget;
    QVBoxLayout* layout = BareLayout::column(state, 8);

    trackRow_ = new SegmentTrough(9, 6);
    QHBoxLayout* trackLayout = BareLayout::row(trackRow_, 3);
    trackLayout->setContentsMargins(3, 3, 3, 3);
    const char* titles[] = {"Original mic", "AI voice"};
    const char* symbols[] = {"mic", "waveform"};
    for (int i = 0; i < 2; ++i) {
        auto* segment = plain(QString::fromUtf8(titles[i]), Theme::muted, 12);
        segment->setFont(Fonts::text(12, QFont::Medium));
        segment->setSymbol(QString::fromUtf8(symbols[i]));
        segment->setCheckable(true);
        segment->setMinimumHeight(26);
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // Index 0 is the original microphone and index 1 the AI voice; refresh() and the two
        // accessors in the header rely on the same order. `dub` is a constant of this loop pass
        // and is captured by value, so each handler keeps its own answer.
        const bool dub = i == 1;
        connect(segment, &QAbstractButton::clicked, this, [this, dub] {
            if (review_)
                review_->setWantsDub(dub);
            // A checkable button flips its own check mark when clicked, so a click on the chosen
            // segment would clear it. With wantsDub() already true, a click on "AI voice" unchecks
            // it, setWantsDub(true) leaves the choice as it was, and refresh() checks the segment
            // again.
            refresh();
        });
        track_[i] = segment;
        trackLayout->addWidget(segment, 1);
    }
    trackRow_->setSelected(track_[0]);
    layout->addWidget(trackRow_);

    auto* options = new QWidget;
    // The fixed height keeps the rows below in place while refresh() swaps the captions label, the
    // voice button and the switch in and out.
    options->setFixedHeight(22);
    QHBoxLayout* optionRow = BareLayout::row(options, 8);
    language_ = plain({}, Theme::text, 12.5);
    language_->setSymbol(QStringLiteral("character.bubble"));
    language_->setToolTip(QStringLiteral("Script language"));
    language_->setAccessibleName(QStringLiteral("Script language"));
    auto* languages = new QMenu(language_);
    auto* group = new QActionGroup(languages);
    // Runs through the enum by number, so the languages must be numbered without gaps from 0 and
    // `sv` must stay the last; a language added after it would be left out of the menu.
    for (int i = 0; i <= int(VideoLanguage::sv); ++i) {
        const auto language = VideoLanguage(i);
        QAction* item
            = languages->addAction(Mnemonic::escaped(ReviewState::languageText(language)), this, [this, language] {
                  if (review_)
                      review_->setLanguage(language);
              });
        item->setCheckable(true);
        // refresh() compares this number with the review's language to place the check mark.
        item->setData(i);
        group->addAction(item);
    }
    language_->setMenu(languages);
    optionRow->addWidget(language_);
    optionRow->addStretch(1);
    captions_ = new KitLabel(QStringLiteral("Captions & script"), 12.5, QFont::Normal, Theme::muted);
    optionRow->addWidget(captions_);
    voice_ = plain({}, Theme::accent, 12.5);
    voice_->setSymbol(QStringLiteral("waveform"));
    voice_->setTrailingSymbol(QStringLiteral("chevron.down"), std::nullopt, 9);
    connect(voice_, &QAbstractButton::clicked, this, [this] { openVoice(*voice_); });
    optionRow->addWidget(voice_);
    autoVoice_ = new Switch;
    autoVoice_->setAccessibleName(QStringLiteral("Include voiceover"));
    connect(autoVoice_, &QAbstractButton::toggled, this, [this](bool on) {
        if (model_)
            model_->setAutoVoice(on);
    });
    optionRow->addWidget(autoVoice_);
    layout->addWidget(options);

    // The row exists only when the part was given; otherwise templateRow_ stays null. The getter
    // and setter passed to the part look up review_ when they are called, so they follow a review
    // that setReview() puts in later. Without a review the getter answers with a default
    // FilmChoice.
    if (parts_.templateButton) {
        templateRow_ = new QWidget;
        templateRow_->setFixedHeight(22);
        QHBoxLayout* templateLayout = BareLayout::row(templateRow_, 5);
        auto* stack = new SymbolView(QStringLiteral("film.stack"), 12.5, Theme::text);
        stack->setFixedWidth(16);
        templateLayout->addWidget(stack);
        templateLayout->addWidget(new KitLabel(QStringLiteral("Template"), 12.5, QFont::Medium));
        templateLayout->addSpacing(2);
        templateLayout->addStretch(1);
        templateLayout->addWidget(parts_.templateButton({[this] { return review_ ? review_->film() : FilmChoice{}; },
            [this](FilmChoice film) {
                if (review_)
                    review_->setFilm(film);
                refresh();
            }}));
        layout->addWidget(templateRow_);
    }

    musicRow_ = new QWidget;
    musicRow_->setFixedHeight(20);
    QHBoxLayout* musicLayout = BareLayout::row(musicRow_, 5);
    auto* note = new SymbolView(QStringLiteral("music.note"), 12.5, Theme::text);
    note->setFixedWidth(16);
    musicLayout->addWidget(note);
    musicLayout->addWidget(new KitLabel(QStringLiteral("Music"), 12.5, QFont::Medium));
    musicLayout->addSpacing(2);
    musicLayout->addStretch(1);
    musicCredits_ = new KitLabel(QStringLiteral("ElevenLabs credits"), 11, QFont::Normal, Theme::muted);
    musicLayout->addWidget(musicCredits_);
    // Without this part musicChoice_ stays null, and refresh() then hides the whole music row.
    if (parts_.musicChoice) {
        musicChoice_ = parts_.musicChoice({[this] { return review_ ? review_->music() : std::nullopt; },
            [this](std::optional<MusicBrief> brief) {
                if (review_)
                    review_->setMusic(brief);
                refresh();
            }});
        musicLayout->addWidget(musicChoice_);
    }
    layout->addWidget(musicRow_);

    if (parts_.framePermission) {
        framePermission_ = parts_.framePermission({[this] { return review_ ? review_->film() : FilmChoice{}; },
            [this](FilmChoice film) {
                if (review_)
                    review_->setFilm(film);
                refresh();
            }});
        layout->addWidget(framePermission_);
    }

    issue_ = new KitLabel({}, 12, QFont::Normal, Theme::danger);
    issue_->setWordWrap(true);
    // Lets the user select the message with the mouse and copy it.
    issue_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(issue_);
    disclosure_ = new KitLabel({}, 11.5, QFont::Normal, Theme::muted);
    disclosure_->setWordWrap(true);
    layout->addWidget(disclosure_);

    auto* providerRow = new QWidget;
    QHBoxLayout* providerLayout = BareLayout::row(providerRow, 5);
    provider_ = plain({}, Theme::muted, 12);
    provider_->setTrailingSymbol(QStringLiteral("chevron.down"), std::nullopt, 9);
    // The click just raises the model's flag. The watch on showPlannerSettings runs refresh(), and
    // followPlannerFlag() opens the popover, so a flag raised elsewhere opens it in the same way.
    connect(provider_, &QAbstractButton::clicked, this, [this] {
        if (model_)
            model_->setShowPlannerSettings(true);
    });
    providerLayout->addWidget(provider_);
    providerLayout->addStretch(1);
    layout->addWidget(providerRow);

    auto* actions = new QWidget;
    QHBoxLayout* actionRow = BareLayout::row(actions, 6);
    keepLocal_ = new KitButton(QuietButtonStyle{34}, QStringLiteral("Keep local"));
    keepLocal_->setAccessibleName(keepLocal_->label());
    keepLocal_->setToolTip(QStringLiteral("Apply motion locally without sending text or generating audio"));
    connect(keepLocal_, &QAbstractButton::clicked, this, [this] {
        if (model_)
            model_->keepWalkthroughLocal();
    });
    actionRow->addWidget(keepLocal_);
    actionRow->addStretch(1);
    // Created without a label, since the wording depends on the microphone, voice, sign-in and
    // provider; refresh() supplies it.
    write_ = new KitButton(PrimaryButtonStyle{Theme::action, 34});
    connect(write_, &QAbstractButton::clicked, this, [this] { pressWrite(); });
    actionRow->addWidget(write_);
    layout->addWidget(actions);
    return state;
}

// Passing the review already held changes nothing and leaves open popovers alone. A different one
// closes the alert and both popovers, which were opened for the previous review. The widgets are
// not updated here: the caller has to follow with refresh() to show the new values.
void ReviewFooter::setReview(std::shared_ptr<WalkthroughReview> review)
{
    if (review == review_)
        return;
    review_ = std::move(review);
    delete scribeAlert_.data();
    delete voicePopover_.data();
    delete plannerPopover_.data();
}

// The refresh is for the "no language" notice, which depends on whether choices_ is empty. The
// menu reads choices_ by itself when it opens.
void ReviewFooter::setChoices(std::vector<TranscriptionChoice> choices)
{
    choices_ = std::move(choices);
    refresh();
}

bool ReviewFooter::hasMic() const
{
    return model_ && model_->recording() && model_->recording()->microphone.has_value();
}

// Speaking takes a key, a chosen voice and a voice model together; with any one of them missing
// the answer is false.
bool ReviewFooter::canSpeak() const
{
    return model_ && model_->hasVoiceKey() && !model_->voiceID().isEmpty() && !model_->voiceModel().isEmpty();
}

QWidget* ReviewFooter::shownState() const
{
    // isHidden() reports a widget's own hidden flag, whereas isVisible() would be false for all
    // four states while the window itself is not shown.
    for (QWidget* state : states_)
        if (!state->isHidden())
            return state;
    return nullptr;
}

// Without a model or a review it returns early and leaves the footer as it last was. Otherwise it
// updates the widgets of the chosen state alone; those of the other three may hold old values
// until their state is chosen and refreshed.
void ReviewFooter::refresh()
{
    if (!model_ || !review_)
        return;
    const VudovaModel& model = *model_;
    const WalkthroughReview& review = *review_;
    const Footer shown
        = ReviewState::footer(review.transcribing().has_value(), model.needsSpeechChoice(), model.revisionActive());
    for (int i = 0; i < 4; ++i)
        states_[i]->setVisible(i == int(shown));

    switch (shown) {
    case Footer::transcribing:
        // The dereference relies on ReviewState::footer() choosing this state only when its first
        // argument, has_value(), was true.
        transcribingText_->sync(Wording::adapt(ReviewState::transcriptionText(*review.transcribing())));
        break;
    case Footer::speechChoice:
        noLanguage_->setVisible(choices_.empty() && !model.hasVoiceKey());
        break;
    case Footer::progress:
        progressText_->sync(ReviewState::progressText(
            model.directingShots(), model.progressLabel(), model.musicOperation(), model.voiceState()));
        stopWrite_->setLabel(model.voiceState().kind == VoiceState::Kind::generating ? QStringLiteral("Stop voice")
                                                                                     : QStringLiteral("Stop"));
        stopWrite_->setAccessibleName(stopWrite_->label());
        break;
    case Footer::ready: {
        const bool mic = hasMic();
        const bool speak = canSpeak();
        trackRow_->setVisible(mic);
        for (int i = 0; i < 2; ++i) {
            // With wantsDub() false, index 0 gives false == false, so the original microphone is
            // chosen, and index 1 gives false == true, so the AI voice is not. Exactly one segment
            // is chosen in either case.
            const bool chosen = review.wantsDub() == (i == 1);
            track_[i]->setChecked(chosen);
            track_[i]->setLabelColour(chosen ? Theme::text : Theme::muted);
        }
        trackRow_->setSelected(track_[review.wantsDub() ? 1 : 0]);
        language_->setLabel(ReviewState::languageText(review.language()));
        for (QAction* item : language_->menu()->actions())
            item->setChecked(item->data().toInt() == int(review.language()));
        musicRow_->setVisible(!model.music() && musicChoice_ != nullptr);
        // Without a key the row offers to connect one; nothing is made, so nothing costs credits yet.
        musicCredits_->setVisible(review.music().has_value() && model.hasVoiceKey());
        if (framePermission_)
            framePermission_->setVisible(
                !review.film().disabled && !model.needsSignIn() && model.plannerSource() != PlannerSource::builtIn);
        // A recording with a microphone and the original track chosen needs no AI voice, so the
        // captions label takes the place of the voice button. With the AI voice chosen, or with no
        // microphone, the voice button shows. The switch appears just when there is no microphone
        // and canSpeak() holds, because with a microphone the two segments make that choice.
        const bool captionsOnly = mic && !review.wantsDub();
        captions_->setVisible(captionsOnly);
        voice_->setVisible(!captionsOnly);
        const QString voiceTitle = ReviewState::voiceTitle(model.hasVoiceKey(), model.voiceID(), model.voices());
        voice_->setLabel(voiceTitle);
        voice_->setAccessibleName(voiceTitle);
        autoVoice_->setVisible(speak && !mic);
        autoVoice_->sync(model.autoVoice());
        autoVoice_->setToolTip(
            model.autoVoice() ? QStringLiteral("Include ElevenLabs narration") : QStringLiteral("Captions only"));
        issue_->setVisible(review.issue().has_value());
        issue_->sync(review.issue().value_or(QString()));
        issue_->setToolTip(review.issue().value_or(QString()));
        // The issue and the disclosure take turns: one shows exactly when the other is hidden.
        disclosure_->setVisible(!review.issue().has_value());
        disclosure_->sync(ReviewState::disclosure({review.film().allowsFrames(model.plannerSource()),
            model.plannerSource(), mic, review.wantsDub(), speak, model.autoVoice()}));
        const QString provider = PlannerNames::title(model.plannerSource());
        provider_->setLabel(provider);
        provider_->setAccessibleName(provider);
        const QString action
            = ReviewState::action(mic, review.wantsDub(), speak, model.needsSignIn(), model.plannerSource());
        write_->setLabel(action);
        write_->setAccessibleName(action);
        const bool canWrite = review.brief().canWrite();
        write_->setToolTip(canWrite ? QStringLiteral("Write captions and narration in the order you recorded")
                                    : QStringLiteral("Name the product and add a short note"));
        // This is the gate for writing: pressWrite() does not repeat these tests, so the button
        // and the shortcut both depend on the enabled state set here.
        write_->setEnabled(canWrite && !review.reading() && !model.scriptLocked());
        break;
    }
    }
    // Called for all four states, so that leaving the ready state also closes a popover that is
    // still open.
    followPlannerFlag(shown == Footer::ready);
}

// Safe to repeat on each refresh: it returns when the popover is already open, and closes it when
// the flag is down, the ready state is left or the part is missing. The ready state matters
// because provider_, the anchor, is hidden in the others.
void ReviewFooter::followPlannerFlag(bool ready)
{
    const bool wanted = ready && model_ && model_->showPlannerSettings() && parts_.plannerSettings;
    if (!wanted) {
        if (plannerPopover_)
            plannerPopover_->close();
        return;
    }
    if (plannerPopover_)
        return;
    plannerPopover_ = new Popover(window());
    plannerPopover_->setObjectName(QStringLiteral("reviewPlannerPopover"));
    // Closing deletes the popover, which clears the QPointer, so the next opening builds new
    // content.
    plannerPopover_->setAttribute(Qt::WA_DeleteOnClose);
    plannerPopover_->setContent(parts_.plannerSettings());
    // Lowers the flag when the popover hides, also when the user dismisses it; a flag left up
    // would make the next refresh() open it again. The hook holds the model pointer rather than
    // `this`, so it does not depend on the footer being alive.
    plannerPopover_->setHideHook([model = model_] {
        if (model)
            model->setShowPlannerSettings(false);
    });
    plannerPopover_->open(*provider_, Popover::Edge::trailing);
}

void ReviewFooter::buildTranscribeMenu()
{
    QMenu& menu = *transcribe_->menu();
    menu.clear();
    // Each action keeps its own copy of the choice, because setChoices() can replace the vector
    // while the menu still exists.
    for (const TranscriptionChoice& choice : choices_)
        menu.addAction(Mnemonic::escaped(Wording::adapt(choice.title())), this, [this, choice] {
            if (model_)
                model_->transcribeMic(choice);
        });
    // The last entry depends on the key: with one it leads to the confirmation for Scribe, without
    // one it opens the voice settings beside this button.
    if (model_ && model_->hasVoiceKey())
        menu.addAction(QStringLiteral("ElevenLabs Scribe · Auto…"), this, [this] { askScribe(); });
    else
        menu.addAction(QStringLiteral("Connect ElevenLabs…"), this, [this] { openVoice(*transcribe_); });
}

// Asks before the microphone track is sent: transcribeMic() with Scribe is called from the accept
// button alone, and Cancel has no action. A second call while the alert is open does nothing.
void ReviewFooter::askScribe()
{
    if (scribeAlert_)
        return;
    scribeAlert_ = Alert::open(window(), QStringLiteral("Transcribe with ElevenLabs?"),
        Wording::adapt(QStringLiteral("This sends the entire original microphone track to ElevenLabs for automatic "
                                      "transcription. It uses ElevenLabs credits. The screen recording stays on this "
                                      "Mac.")),
        {{QStringLiteral("Send mic audio"), QMessageBox::AcceptRole,
             [model = model_] {
                 if (model)
                     model->transcribeMic(TranscriptionChoice{TranscriptionChoice::Scribe{}});
             }},
            {QStringLiteral("Cancel"), QMessageBox::RejectRole, {}, true}});
}

// Shared by the voice button, the transcription menu and pressWrite(), with `anchor` telling where
// to open. There is one popover for all of them, so a call while it exists does nothing and does
// not move it to another anchor.
void ReviewFooter::openVoice(QWidget& anchor)
{
    if (voicePopover_ || !parts_.voiceSettings)
        return;
    voicePopover_ = new Popover(window());
    voicePopover_->setObjectName(QStringLiteral("reviewVoicePopover"));
    voicePopover_->setContent(parts_.voiceSettings());
    voicePopover_->setHideHook([this] {
        // The hook runs from the popover itself, so the deletion is left to the event loop rather
        // than done while the popover's own code is still running.
        if (voicePopover_)
            voicePopover_->deleteLater();
    });
    voicePopover_->open(anchor);
}

void ReviewFooter::pressWrite()
{
    if (!model_ || !review_)
        return;
    // With a microphone recording and the AI voice chosen, writing needs a working voice, so an
    // incomplete setup opens the voice settings instead. The write does not resume by itself
    // afterwards; the user presses again. Without a microphone, or with the original track chosen,
    // a missing voice does not hold the write back.
    if (hasMic() && review_->wantsDub() && !canSpeak()) {
        openVoice(*voice_);
        return;
    }
    model_->writeWalkthrough();
}

} // namespace kestrava
