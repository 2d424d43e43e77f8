/*
 * Builds the music panel's widgets once and from then on only shows, hides and updates them from
 * the model. The constructor lays out header, error row, mix, import progress and composer, then
 * registers refresh() with the hub, which runs it when a watched property changes. refresh() turns
 * the model into a MusicPanelState and applies it. Clicks and edits go the other way, as calls on
 * the model, and their result comes back through the next refresh. The model is held by a
 * QPointer, so handlers check it before use.
 */
#include "panels/music/MusicPanel.h"

#include "editor/VudovaModel.h"
#include "panels/music/ConnectMusic.h"
#include "panels/music/DescriptionField.h"
#include "panels/music/MusicMix.h"
#include "panels/music/MusicPanelState.h"
#include "panels/music/MusicProgress.h"
#include "panels/music/MusicTexts.h"
#include "shell/kit/BareLayout.h"
#include "shell/kit/Hairline.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/KitLabel.h"
#include "shell/kit/Mnemonic.h"
#include "shell/kit/PanelScroll.h"
#include "shell/kit/Popover.h"
#include "shell/kit/RefreshHub.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kestrava {

namespace {

using P = EditorProperty;

// The order of the entries in the style menu. refresh() finds the checked entry by its stored mood
// and not by position, so the order can change freely.
constexpr MusicMood moods[]
    = {MusicMood::pulse, MusicMood::keys, MusicMood::lift, MusicMood::ambient, MusicMood::custom};

const QString chooserMessage = QStringLiteral("Choose MP3, M4A, WAV, AAC, AIFF or CAF audio up to 10 minutes.");
const QString audioFilter
    = QStringLiteral("Audio (*.mp3 *.m4a *.aac *.wav *.aiff *.aif *.caf *.flac *.ogg *.oga *.opus)");

// The button shows a symbol and no text, so one label serves as both the accessible name and the
// tooltip.
KitButton* iconButton(const QString& symbol, double size, const QString& label)
{
    auto* button = new KitButton(IconButtonStyle{size, false});
    button->setSymbol(symbol);
    button->setAccessibleName(label);
    button->setToolTip(label);
    return button;
}

} // namespace

// Child widgets are made in the order they stack from top to bottom. The mix and the import row
// sit above the composer, and refresh() decides which of them are visible.
MusicPanel::MusicPanel(VudovaModel& model, RefreshHub& hub, DesktopServices* desktop, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
    , hub_(hub)
    , desktop_(desktop)
{
    setFixedWidth(width);
    setAccessibleName(QStringLiteral("Music"));
    auto* column = BareLayout::column(this, 0);
    column->addWidget(header());
    column->addWidget(new Hairline);

    // Everything below the header goes into this widget, which scrolls. The header and its
    // hairline stay outside it and keep their place.
    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(16, 16, 16, 16);
    stack->setSpacing(12);
    stack->setAlignment(Qt::AlignTop);
    stack->addWidget(errorRow());
    mix_ = new MusicMix(model, hub);
    stack->addWidget(mix_);
    mixLine_ = new Hairline;
    stack->addWidget(mixLine_);
    importing_ = new MusicProgress([this] {
        if (model_)
            model_->stopMusic();
    });
    stack->addWidget(importing_);
    stack->addWidget(composer());

    // The stretch of 1 gives the scroll area all the height the header leaves over.
    column->addWidget(PanelScroll::make(content), 1);

    // These are the properties refresh() depends on. The script is among them because a script
    // without steps disables generating, and the derived lock because it disables importing, the
    // mix and generating.
    hub_.watch(this,
        {{P::music, P::musicOperation, P::musicIssue, P::musicBrief, P::hasVoiceKey, P::isPlaying, P::script},
            {EditorDerived::scriptLocked}},
        [this] { refresh(); });
    // The first refresh has to come last: it dereferences the widgets made above, and until it
    // runs the rows have not been given their visibility or texts.
    refresh();
}

// The hub's callback captures this panel, so it is withdrawn before the members go. The key prompt
// is a child of the window and would outlive the panel, so it is deleted here. If it is already
// gone the QPointer is null and the delete does nothing.
MusicPanel::~MusicPanel()
{
    hub_.unwatch(this);
    delete keyPrompt_.data();
}

QWidget* MusicPanel::header()
{
    auto* holder = new QWidget;
    holder->setFixedHeight(48);
    auto* line = BareLayout::row(holder, 8);
    line->setContentsMargins(16, 0, 10, 0);
    line->addWidget(new KitLabel(QStringLiteral("Music"), 16, QFont::DemiBold));
    line->addStretch(1);
    import_ = new KitButton(QuietButtonStyle{27}, QString::fromUtf8("Import…"));
    import_->setSymbol(QStringLiteral("folder"));
    import_->setToolTip(QStringLiteral("Add an audio file without using credits"));
    import_->setAccessibleName(QStringLiteral("Import music from a file"));
    connect(import_, &QAbstractButton::clicked, this, &MusicPanel::chooseFile);
    line->addWidget(import_);
    auto* close = iconButton(QStringLiteral("xmark"), 26, QStringLiteral("Close music"));
    connect(close, &QAbstractButton::clicked, this, [this] {
        if (model_)
            model_->setShowMusic(false);
    });
    line->addWidget(close);
    return holder;
}

QWidget* MusicPanel::errorRow()
{
    // Built once and kept. refresh() sets the text from the model's issue and hides the whole row
    // when there is none.
    error_ = new QWidget;
    auto* line = BareLayout::row(error_, 4);
    line->setAlignment(Qt::AlignTop);
    errorText_ = new KitLabel({}, 12, QFont::Normal, Theme::danger);
    errorText_->setWordWrap(true);
    errorText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    line->addWidget(errorText_, 1, Qt::AlignTop);
    auto* dismiss = iconButton(QStringLiteral("xmark"), 20, QStringLiteral("Dismiss music error"));
    // Removes the tooltip iconButton() has just set; the accessible name stays.
    dismiss->setToolTip({});
    connect(dismiss, &QAbstractButton::clicked, this, [this] {
        if (model_)
            model_->dismissMusicIssue();
    });
    line->addWidget(dismiss, 0, Qt::AlignTop);
    return error_;
}

// Below the cost note stand the progress row, the generate button and the connect button. All
// three exist from the start, and refresh() makes one of them visible according to the state's
// action.
QWidget* MusicPanel::composer()
{
    composer_ = new QWidget;
    auto* column = BareLayout::column(composer_, 10);
    column->addWidget(new KitLabel(QStringLiteral("ElevenLabs Music"), 14, QFont::DemiBold));

    auto* styleRow = new QWidget;
    styleRow->setFixedHeight(22);
    auto* line = BareLayout::row(styleRow, 6);
    line->addWidget(new KitLabel(QStringLiteral("Style"), 13));
    line->addStretch(1);
    style_ = new KitButton(PlainButtonStyle{Theme::accent});
    style_->setTrailingSymbol(QStringLiteral("chevron.down"), Theme::accent);
    style_->setAccessibleName(QStringLiteral("Music style"));
    styles_ = new QMenu(QStringLiteral("Style"));
    fillStyles();
    style_->setMenu(styles_);
    line->addWidget(style_);
    column->addWidget(styleRow);

    description_ = new DescriptionField;
    // The edit writes only the description, so the chosen mood stays as it is. The text is
    // captured by reference, which requires editMusicBrief to run the function before it returns.
    connect(description_, &DescriptionField::edited, this, [this](const QString& text) {
        if (model_)
            model_->editMusicBrief([&text](MusicBrief& brief) { brief.description = text; });
        hub_.markDirty(this);
    });
    column->addWidget(description_);

    costNote_ = new KitLabel({}, 12, QFont::Normal, Theme::muted);
    costNote_->setWordWrap(true);
    column->addWidget(costNote_);

    composing_ = new MusicProgress([this] {
        if (model_)
            model_->stopMusic();
    });
    column->addWidget(composing_);
    generate_ = new KitButton(PrimaryButtonStyle{Theme::action, 34});
    generate_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(generate_, &QAbstractButton::clicked, this, [this] {
        if (!model_)
            return;
        // Style and description are disabled while an operation runs, so the editor gives up the
        // focus before composing begins.
        description_->editor().clearFocus();
        model_->composeMusic();
    });
    column->addWidget(generate_);
    connect_ = new KitButton(PrimaryButtonStyle{Theme::action, 34}, QStringLiteral("Connect ElevenLabs"));
    connect_->setAccessibleName(connect_->label());
    connect_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(connect_, &QAbstractButton::clicked, this, &MusicPanel::openKeyPrompt);
    column->addWidget(connect_);
    return composer_;
}

void MusicPanel::fillStyles()
{
    // An action group is exclusive by default, so checking one style unchecks the one before.
    auto* group = new QActionGroup(styles_);
    for (const MusicMood mood : moods) {
        // An unescaped ampersand in a menu text would be taken as a shortcut marker.
        QAction* action = styles_->addAction(Mnemonic::escaped(MusicTexts::title(mood)));
        action->setCheckable(true);
        // The mood is stored as an int, and refresh() compares it with the brief's mood in the
        // same form.
        action->setData(int(mood));
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, mood] {
            if (model_)
                model_->editMusicBrief([mood](MusicBrief& brief) { brief.mood = mood; });
            hub_.markDirty(this);
        });
    }
}

// Playback is paused before the dialog opens. The dialog is awaited in a task held by choosing_,
// so this method returns at once and the import starts later, from inside the task.
void MusicPanel::chooseFile()
{
    if (!model_)
        return;
    model_->pause();
    // The task works on its own QPointer and never touches the panel, so it can notice by itself
    // that the model has gone.
    const QPointer<VudovaModel> model = model_;
    choosing_.start([model](std::stop_token token) -> QCoro::Task<void> {
        FileDialogs* dialogs = model ? model->dialogs() : nullptr;
        if (!dialogs)
            co_return;
        const QStringList filters{audioFilter};
        const std::optional<QString> chosen = co_await dialogs->chooseFile(chooserMessage, filters);
        // Anything may have changed while the dialog was open, so every condition is tested again
        // after the wait: a stop request, a deleted model, a cancelled dialog (no value) and a
        // script locked in the meantime.
        if (token.stop_requested() || !model || !chosen || model->scriptLocked())
            co_return;
        model->importMusic(QUrl::fromLocalFile(*chosen));
    });
}

// At most one prompt exists at a time. The hide hook schedules its deletion, which clears
// keyPrompt_ and allows the next click to open a new one.
void MusicPanel::openKeyPrompt()
{
    if (!model_ || keyPrompt_)
        return;
    keyPrompt_ = new Popover(window());
    keyPrompt_->setContent(new ConnectMusic(*model_, desktop_));
    // The hook holds the popover by a QPointer of its own, so it does not depend on the panel and
    // does nothing once the popover is deleted.
    const QPointer<Popover> shown = keyPrompt_;
    keyPrompt_->setHideHook([shown] {
        if (shown)
            shown->deleteLater();
    });
    keyPrompt_->open(*connect_);
}

// Safe to call repeatedly, since it derives everything from the model again. Once the model is
// gone it returns early and the panel keeps what it last showed.
void MusicPanel::refresh()
{
    if (!model_)
        return;
    const VudovaModel& model = *model_;
    const MusicBrief& brief = model.musicBrief();
    // An issue belongs to the style it arose with, so changing the mood dismisses it. shownMood_
    // is empty on the first run, so merely building the panel does not dismiss anything. This
    // comes before the state is computed, which then reads the model after the dismissal.
    if (shownMood_ && *shownMood_ != brief.mood) {
        model_->dismissMusicIssue();
        if (brief.mood == MusicMood::custom) {
            // The field is made visible ahead of the general update below, so that it can take the
            // focus right away.
            description_->setVisible(true);
            description_->setFocus(Qt::OtherFocusReason);
        }
    }
    shownMood_ = brief.mood;

    const MusicPanelState state = MusicPanelState::of(MusicPanelState::Input::of(model));
    import_->setEnabled(state.importEnabled);
    error_->setVisible(state.errorRow);
    errorText_->sync(model.musicIssue().value_or(QString()));
    mix_->setVisible(state.mix);
    mixLine_->setVisible(state.mix);
    mix_->setEnabled(state.mixEnabled);
    mix_->refresh();
    importing_->setVisible(state.importProgress);
    composer_->setVisible(state.composer);

    const QString mood = MusicTexts::title(brief.mood);
    if (style_->label() != mood) {
        style_->setLabel(mood);
        style_->setAccessibleDescription(mood);
    }
    // setChecked does not emit triggered, so marking the current style does not edit the brief
    // again.
    for (QAction* action : styles_->actions())
        action->setChecked(action->data().toInt() == int(brief.mood));
    style_->setEnabled(state.styleEnabled);
    description_->setVisible(state.description);
    description_->setEnabled(state.styleEnabled);
    description_->sync(brief.description);
    costNote_->sync(MusicTexts::costNote(model.hasVoiceKey(), model.duration()));

    // The operation is an optional and is only read when set. Both progress rows receive it, and
    // visibility decides which one is seen: while importing, the action is progress too, but this
    // row stays hidden because its parent, the composer, is hidden.
    if (model.musicOperation())
        composing_->setOperation(*model.musicOperation());
    composing_->setVisible(state.action == MusicPanelState::Action::progress);
    generate_->setVisible(state.action == MusicPanelState::Action::generate);
    generate_->setLabel(state.generateTitle);
    generate_->setAccessibleName(state.generateTitle);
    generate_->setEnabled(state.generateEnabled);
    connect_->setVisible(state.action == MusicPanelState::Action::connect);
    if (model.musicOperation())
        importing_->setOperation(*model.musicOperation());
}

// The key is looked up again each time the panel is shown, so one added or removed elsewhere is
// noticed. A missing lookup function, no result and an empty string all count as having no key.
void MusicPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!model_)
        return;
    const SpeechClient& speech = model_->speech();
    const std::optional<QString> key = speech.key ? speech.key() : std::nullopt;
    model_->setHasVoiceKey(key && !key->isEmpty());
    // A keyring that could not answer before may answer now.
    model_->refreshKeys();
}

} // namespace kestrava
