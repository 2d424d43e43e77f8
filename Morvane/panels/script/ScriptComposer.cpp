/*
 * Shows either the address row or a prompt card, and sends what is typed to the model as a
 * recording plan or as a revision. editingPlan_ decides which of the model's two prompts the field
 * reads and writes and which action submit starts. Model changes arrive through the hub and lead
 * to refresh, which first lets followProject correct the mode, then derives state_ from model and
 * mode, and last copies it into the widgets. The settings popover follows a flag in the model
 * instead of being opened directly.
 */
#include "panels/script/ScriptComposer.h"

#include "editor/VudovaModel.h"
#include "panels/script/ComposerFeedback.h"
#include "panels/script/PlannerSettings.h"
#include "panels/script/PromptField.h"
#include "shell/Theme.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/Mnemonic.h"
#include "shell/kit/Popover.h"
#include "shell/kit/RefreshHub.h"
#include "shell/kit/Shadows.h"
#include "shell/kit/Spinner.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace kestrava {

namespace {

constexpr double cardRadius = 12;
// Room kept inside the card widget for its shadow, which would otherwise be clipped at the edge.
// Layout margins around the card are reduced by it so the visible spacing stays the same.
constexpr int shadowReach = 4;

// The rows of the suggestion menu: title and the instruction it writes; a divider follows the second.
const std::array<std::pair<const char*, const char*>, 6> suggestionRows{{
    {"Make a 10-second cut",
        "Retime the scenes to 10 seconds total. Keep all existing text, leave room for any recorded voice lines and "
        "preserve the last beat."},
    {"Zoom in on this scene", "Frame the selected scene at 2.2×. Leave all text and timing unchanged."},
    {"Shorten the captions", "Shorten all the captions to a few concrete words. Preserve the narration."},
    {"Polish the narration",
        "Make the narration sound natural and conversational. Keep each line within its current duration."},
    {"Label this scene", "Add one short badge naming the main feature in the selected scene."},
    {"Translate the script…", "Translate captions and narration to "},
}};

// The card under the prompt: filled, outlined in the accent colour while the prompt has focus, with a soft shadow.
class ComposerCard : public QWidget {
public:
    void setFocused(bool focused)
    {
        if (focused_ == focused)
            return;
        focused_ = focused;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The face sits 4 from the sides, 3 from the top and 5 from the bottom; the extra unit
        // below makes room for the shadow's offset of 1.
        const QRectF face = QRectF(rect()).adjusted(shadowReach, shadowReach - 1, -shadowReach, -shadowReach - 1);
        Shadows::paint(p, face, cardRadius, 3, QColor(0, 0, 0, int(0.055 * 255)), QPointF(0, 1));
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::card());
        p.drawRoundedRect(face, cardRadius, cardRadius);
        const double line = focused_ ? 1.4 : 1.0;
        p.setPen(QPen(focused_ ? Theme::accent() : Theme::hairline(), line));
        p.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so the outline moves in by half its width to stay within
        // the face. The focused line of 1.4 gives an inset of 0.7 and a corner radius of 11.3.
        const double inset = line / 2;
        p.drawRoundedRect(face.adjusted(inset, inset, -inset, -inset), cardRadius - inset, cardRadius - inset);
    }

private:
    bool focused_ = false;
};

KitButton* menuButton(ThemeColour colour)
{
    auto* button = new KitButton(PlainButtonStyle{colour});
    return button;
}

} // namespace

ScriptComposer::ScriptComposer(VudovaModel& model, RefreshHub& hub, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
    , hub_(hub)
{
    setObjectName(QStringLiteral("scriptComposer"));
    auto* column = new QVBoxLayout(this);
    // The sides come to 7 here, and the card's own reach of 4 brings its visible edge back to 11.
    // The feedback and address rows have no shadow, so they add the 4 as margins of their own.
    column->setContentsMargins(11 - shadowReach, 11, 11 - shadowReach, 11 - shadowReach);
    column->setSpacing(8 - shadowReach);

    feedback_ = new ComposerFeedback(model);
    auto* feedbackRow = new QHBoxLayout;
    feedbackRow->setContentsMargins(shadowReach, 0, shadowReach, 0);
    feedbackRow->addWidget(feedback_);
    column->addLayout(feedbackRow);

    body_ = new QStackedWidget;
    addressRow_ = new QWidget;
    auto* address = new QHBoxLayout(addressRow_);
    address->setContentsMargins(shadowReach, shadowReach, shadowReach, shadowReach);
    loadOnly_ = new KitButton(QuietButtonStyle{28}, QStringLiteral("Load only"));
    loadOnly_->setAccessibleName(QStringLiteral("Load only"));
    create_ = new KitButton(PrimaryButtonStyle{Theme::action, 28});
    address->addWidget(loadOnly_);
    address->addStretch(1);
    address->addWidget(create_);

    auto* card = new ComposerCard;
    card_ = card;
    card_->setObjectName(QStringLiteral("composerCard"));
    auto* rows = new QVBoxLayout(card_);
    // Measured from the painted face, the padding is 11 on each side: at the top 14 less the
    // face's 3, at the bottom 16 less its 5.
    rows->setContentsMargins(11 + shadowReach, 11 + shadowReach - 1, 11 + shadowReach, 11 + shadowReach + 1);
    rows->setSpacing(7);

    auto* top = new QHBoxLayout;
    top->setSpacing(4);
    mode_ = menuButton(Theme::accent);
    mode_->setFont(Fonts::text(12, QFont::DemiBold));
    mode_->setTrailingSymbol(QStringLiteral("chevron.down"), {}, 9);
    // modeItems also stores the action pointers that refresh shows and hides, so it has to run
    // before the first refresh.
    mode_->setMenu(modeItems());
    suggestions_ = menuButton(Theme::muted);
    suggestions_->setSymbol(QStringLiteral("text.badge.plus"));
    suggestions_->setFixedSize(21, 19);
    suggestions_->setToolTip(QStringLiteral("Suggest an edit"));
    suggestions_->setAccessibleName(QStringLiteral("Suggest an edit"));
    suggestions_->setMenu(suggestionItems());
    top->addWidget(mode_);
    top->addStretch(1);
    top->addWidget(suggestions_);
    rows->addLayout(top);

    prompt_ = new PromptField;
    rows->addWidget(prompt_);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(4);
    chip_ = menuButton(Theme::muted);
    chip_->setFont(Fonts::text(11.5, QFont::Medium));
    chip_->setTrailingSymbol(QStringLiteral("chevron.down"), {}, 9);
    trailing_ = new QStackedWidget;
    send_ = new KitButton(PrimaryButtonStyle{Theme::action, 27});
    stopRow_ = new QWidget;
    auto* stopLine = new QHBoxLayout(stopRow_);
    stopLine->setContentsMargins(0, 0, 0, 0);
    stopLine->setSpacing(6);
    stop_ = new KitButton(QuietButtonStyle{25}, QStringLiteral("Stop"));
    stop_->setAccessibleName(QStringLiteral("Stop"));
    stopLine->addWidget(new Spinner(12));
    stopLine->addWidget(stop_);
    spinner_ = new Spinner(16);
    // The box keeps the spinner at the right end of its page. It has no member of its own; refresh
    // finds it as the spinner's parent, so the spinner must stay its direct child.
    auto* spinnerBox = new QWidget;
    auto* spinnerLine = new QHBoxLayout(spinnerBox);
    spinnerLine->setContentsMargins(0, 0, 0, 0);
    spinnerLine->addStretch(1);
    spinnerLine->addWidget(spinner_);
    trailing_->addWidget(send_);
    trailing_->addWidget(stopRow_);
    trailing_->addWidget(spinnerBox);
    bottom->addWidget(chip_);
    bottom->addStretch(1);
    bottom->addWidget(trailing_);
    rows->addLayout(bottom);

    body_->addWidget(card_);
    body_->addWidget(addressRow_);
    column->addWidget(body_);

    connect(prompt_, &PromptField::edited, this, [this](const QString& text) {
        if (!model_)
            return;
        // The text goes to the prompt of the current mode, the same one refresh reads back; the
        // two choices must agree or typing would be overwritten by the other prompt.
        if (editingPlan_)
            model_->setPrompt(text);
        else
            model_->setRevisionPrompt(text);
        hub_.markDirty(this);
    });
    connect(prompt_, &PromptField::submitted, this, &ScriptComposer::submit);
    connect(prompt_, &PromptField::focusChanged, this, [card](bool focused) { card->setFocused(focused); });
    connect(send_, &QAbstractButton::clicked, this, &ScriptComposer::submit);
    auto* sendKeys = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this);
    // The shortcut works only while focus is in the composer or one of its children, leaving
    // Ctrl+Return free for the rest of the window.
    sendKeys->setContext(Qt::WidgetWithChildrenShortcut);
    connect(sendKeys, &QShortcut::activated, this, &ScriptComposer::submit);
    connect(stop_, &QAbstractButton::clicked, this, [this] {
        if (model_)
            model_->stopRevision();
    });
    connect(chip_, &QAbstractButton::clicked, this, [this] {
        if (model_)
            model_->setShowPlannerSettings(true);
    });
    connect(loadOnly_, &QAbstractButton::clicked, this, [this] {
        if (model_)
            model_->loadPage();
    });
    connect(create_, &QAbstractButton::clicked, this, [this] {
        if (model_)
            model_->makeVideo(
                model_->script().aspectRatio, std::nullopt, std::nullopt, std::nullopt, model_->launchFilm());
    });

    using P = EditorProperty;
    hub.watch(this,
        {{P::prompt, P::revisionPrompt, P::script, P::recording, P::progressLabel, P::runState, P::urlText,
             P::plannerSource, P::revisionActive, P::planState},
            {EditorDerived::scriptLocked, EditorDerived::needsSignIn}},
        [this] { refresh(); });
    // Feedback has a watch of its own, so a change such as a new notice updates that part without
    // running the composer's whole refresh.
    hub.watch(this,
        {{P::planState, P::lastAttempt, P::revisionActive, P::directingShots, P::revisionNotice, P::videoNotice,
             P::voiceState, P::plannerSource},
            {EditorDerived::canUndo, EditorDerived::scriptLocked, EditorDerived::needsSignIn}},
        [this] { feedback_->refresh(); });
    hub.watch(this, {{P::showPlannerSettings}}, [this] { followSettingsFlag(); });
    // These must hold the present state before the first refresh. Otherwise followProject would
    // take a recording that was already there for one that has just arrived.
    hadRecording_ = model.recording().has_value();
    wasRunning_ = model.isRunning();
    editingPlan_ = ComposerState::planModeFor(hadRecording_, model.progressLabel().has_value(), wasRunning_);
    refresh();
}

// The popover is a child of the window, not of the composer, so it would outlive the composer if
// it weren't deleted here.
ScriptComposer::~ScriptComposer()
{
    delete settings_;
}

// Brings the popover into line with the model's flag. Flag down and popover present closes it,
// flag up and none present opens one, and the other two cases need nothing, so repeated notices do
// no harm.
void ScriptComposer::followSettingsFlag()
{
    if (!model_)
        return;
    const bool shown = model_->showPlannerSettings();
    if (!shown && settings_) {
        settings_->close();
        return;
    }
    if (!shown || settings_)
        return;
    // The chip's popover, whichever control raised the flag.
    settings_ = new Popover(window());
    settings_->setAttribute(Qt::WA_DeleteOnClose);
    settings_->setContent(new PlannerSettings(*model_, hub_));
    // Closing the popover by hand must lower the flag too, or the next request to show it would
    // change nothing. The hook holds the guarded model pointer and not the composer, so it doesn't
    // depend on the composer still being there.
    settings_->setHideHook([model = model_] {
        if (model)
            model->setShowPlannerSettings(false);
    });
    settings_->open(*chip_, Popover::Edge::trailing);
}

QMenu* ScriptComposer::modeItems()
{
    auto* menu = new QMenu;
    editScript_ = menu->addAction(QStringLiteral("Edit Script"), this, [this] {
        // The mode is the composer's own state and changes nothing in the model that the hub could
        // report, so refresh is called directly.
        editingPlan_ = false;
        refresh();
    });
    directScenes_ = menu->addAction(QString::fromUtf8("Direct Scenes with AI…"), this, [this] {
        if (!model_)
            return;
        prompt_->clearFocus();
        model_->closeTools();
        model_->setFocusMode(false);
        model_->setShowMotion(true);
    });
    planRecording_ = menu->addAction(QStringLiteral("Plan Recording"), this, [this] {
        editingPlan_ = true;
        refresh();
    });
    writeWalkthrough_ = menu->addAction(QStringLiteral("Write Walkthrough Script"), this, [this] {
        if (model_)
            model_->reviewWalkthrough();
    });
    menu->addSeparator();
    menu->addAction(QString::fromUtf8("AI Settings…"), this, [this] {
        if (model_)
            model_->setShowPlannerSettings(true);
    });
    menu->addAction(QString::fromUtf8("Use a Different URL…"), this, [this] {
        if (model_)
            model_->startWebsite();
    });
    return menu;
}

QMenu* ScriptComposer::suggestionItems()
{
    auto* menu = new QMenu;
    for (std::size_t i = 0; i < suggestionRows.size(); ++i) {
        const QString instruction = QString::fromUtf8(suggestionRows[i].second);
        menu->addAction(Mnemonic::escaped(QString::fromUtf8(suggestionRows[i].first)), this,
            [this, instruction] { suggest(instruction); });
        // Index 1 is the second row, so the divider falls between the zoom and the caption
        // suggestions.
        if (i == 1)
            menu->addSeparator();
    }
    return menu;
}

// Writes to the revision prompt whatever the mode. refresh comes before the cursor move so that
// the field already holds the new text; for "Translate captions and narration to " the cursor then
// stands where the language is typed.
void ScriptComposer::suggest(const QString& instruction)
{
    if (!model_)
        return;
    model_->setRevisionPrompt(instruction);
    refresh();
    prompt_->setFocus(Qt::OtherFocusReason);
    prompt_->moveCursor(QTextCursor::End);
}

void ScriptComposer::submit()
{
    if (!model_)
        return;
    // The hub's refresh may still be pending after the last keystroke, so state_ is brought up to
    // date before it is trusted. The check is needed even though the send button is disabled at
    // such times, because the keyboard shortcut and the prompt's own signal also lead here.
    refresh();
    if (!state_.canSubmit)
        return;
    prompt_->clearFocus();
    if (editingPlan_)
        model_->generatePlan();
    else
        model_->reviseVideo();
}

void ScriptComposer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored; these keep the mode the user picked.
    if (event->spontaneous() || !model_)
        return;
    // Coming back after a run or a creation applies the mode rules again.
    hadRecording_ = model_->recording().has_value();
    wasRunning_ = model_->isRunning();
    editingPlan_ = ComposerState::planModeFor(hadRecording_, model_->progressLabel().has_value(), wasRunning_);
    refresh();
}

// Changes the mode only when the project has changed since the last call, so a choice from the
// mode menu survives ordinary refreshes. A recording that appears or goes away applies
// planModeFor; a run that ends without a recording returns to planning. The old values are
// replaced only after both comparisons. The caller has already checked model_.
void ScriptComposer::followProject()
{
    const bool hasRecording = model_->recording().has_value();
    const bool running = model_->isRunning();
    if (hasRecording != hadRecording_)
        editingPlan_ = ComposerState::planModeFor(hasRecording, model_->progressLabel().has_value(), running);
    else if (running != wasRunning_ && !running && !hasRecording)
        editingPlan_ = true;
    hadRecording_ = hasRecording;
    wasRunning_ = running;
}

void ScriptComposer::refresh()
{
    if (!model_)
        return;
    // This may switch editingPlan_, so it has to come before state_ is derived and before the
    // prompt is chosen below.
    followProject();
    state_ = ComposerState::of(ComposerState::input(*model_, editingPlan_));
    const bool locked = model_->scriptLocked();
    body_->setCurrentWidget(state_.showsAddressRow ? addressRow_ : card_);
    if (create_->label() != state_.createLabel) {
        create_->setLabel(state_.createLabel);
        create_->setAccessibleName(state_.createLabel);
    }

    // The symbol is updated together with the title, so an unchanged title leaves both as they
    // are.
    if (mode_->label() != state_.modeTitle) {
        mode_->setLabel(state_.modeTitle);
        mode_->setAccessibleName(state_.modeTitle);
        mode_->setSymbol(state_.modeSymbol);
    }
    mode_->setEnabled(!locked);
    directScenes_->setVisible(state_.showsDirectScenes);
    // These two entries exclude each other: the menu offers planning a recording or writing a
    // walkthrough script, never both.
    planRecording_->setVisible(state_.showsPlanRecording);
    writeWalkthrough_->setVisible(!state_.showsPlanRecording);
    suggestions_->setVisible(state_.showsSuggestions);
    suggestions_->setEnabled(!locked);

    prompt_->setHint(state_.placeholder);
    // The field follows the mode, so switching modes swaps in the other prompt while the model
    // keeps both texts.
    prompt_->sync(editingPlan_ ? model_->prompt() : model_->revisionPrompt());
    prompt_->setEnabled(!locked);

    if (chip_->label() != state_.chip) {
        chip_->setLabel(state_.chip);
        chip_->setAccessibleName(state_.chip);
    }
    chip_->setEnabled(!locked);

    // Pages are chosen by widget and not by number, so the order in which the constructor added
    // them doesn't matter.
    switch (state_.trailing) {
    case ComposerState::Trailing::stop:
        trailing_->setCurrentWidget(stopRow_);
        break;
    case ComposerState::Trailing::spinner:
        trailing_->setCurrentWidget(spinner_->parentWidget());
        break;
    case ComposerState::Trailing::send:
        trailing_->setCurrentWidget(send_);
        break;
    }
    trailing_->setFixedSize(trailing_->currentWidget()->sizeHint());
    if (send_->label() != state_.sendText || send_->symbol() != state_.sendSymbol) {
        send_->setLabel(state_.sendText);
        send_->setSymbol(state_.sendSymbol);
    }
    send_->setToolTip(state_.sendHelp);
    send_->setAccessibleName(state_.sendHelp);
    // submit tests the same flag, which keeps the button and the keyboard in agreement.
    send_->setEnabled(state_.canSubmit);
    // Labels, visible rows and the current page may have changed the preferred size, so the
    // surrounding layout is told to ask again.
    updateGeometry();
}

} // namespace kestrava
