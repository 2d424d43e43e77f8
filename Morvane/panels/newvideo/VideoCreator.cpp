/*
 * Builds the new-video form and keeps its widgets in step with the host's setup, the model and the
 * form's own intent and language. An edit to the address, film or intent is stored, announced with
 * setupChanged and followed by refresh(), which works out the texts and visibility again from
 * facts(). The hub calls the same refresh() when a watched planner or voice setting changes. Both
 * start buttons and the Return key end in go(), which checks the address before it calls one of
 * the two callbacks. The setup is held by reference and must outlive the form, while the model is
 * held weakly and may go first.
 */
#include "panels/newvideo/VideoCreator.h"

#include "editor/VudovaModel.h"
#include "panels/newvideo/AddressRow.h"
#include "shell/kit/IntentPicker.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/KitLabel.h"
#include "shell/kit/Popover.h"
#include "shell/kit/RefreshHub.h"
#include "shell/kit/Sheet.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace kestrava {

VideoCreator::VideoCreator(VudovaModel& model, RefreshHub& hub, ProjectSetup& setup, Automatic automatic,
    std::function<void()> manual, CreatorParts parts, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
    , setup_(setup)
    , automatic_(std::move(automatic))
    , manual_(std::move(manual))
    , parts_(std::move(parts))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* addressBlock = new QVBoxLayout;
    addressBlock->setSpacing(6);
    address_ = new AddressRow;
    address_->field().setText(setup_.address);
    // textEdited fires for the user's typing but not for setText(), so filling the field from the
    // setup does not come back here as an edit. Typing also withdraws the address error until the
    // next attempt to start.
    connect(&address_->field(), &QLineEdit::textEdited, this, [this](const QString& text) {
        setup_.address = text;
        invalid_ = false;
        changed();
    });
    connect(address_, &AddressRow::cleared, this, [this] {
        setup_.address.clear();
        invalid_ = false;
        changed();
    });
    addressBlock->addWidget(address_);
    error_ = new KitLabel(
        QStringLiteral("Enter a website address such as example.com."), 12, QFont::Normal, Theme::danger);
    error_->hide();
    addressBlock->addWidget(error_);
    column->addLayout(addressBlock);

    // The picker keeps no intent of its own here: it reads intent_ through the first function and
    // asks for a change through the second.
    intents_ = new IntentPicker({[this] { return intent_; }, [this](VideoIntent intent) { setIntent(intent); }});
    column->addWidget(intents_);

    auto* options = new QVBoxLayout;
    options->setSpacing(1);
    addRows(*options);
    column->addLayout(options);

    // This part is optional. Without it consent_ stays null, which is why refresh() tests the
    // pointer.
    if (parts_.framePermission) {
        consent_ = parts_.framePermission(model,
            {[this] { return setup_.film; },
                [this](FilmChoice film) {
                    setup_.film = std::move(film);
                    changed();
                }});
        column->addWidget(consent_);
    }

    disclosure_ = new KitLabel({}, 12, QFont::Normal, Theme::muted);
    disclosure_->setWordWrap(true);
    column->addWidget(disclosure_);

    auto* buttons = new QHBoxLayout;
    auto* manualButton = new KitButton(QuietButtonStyle{36}, QStringLiteral("Set up in editor"));
    manualButton->setToolTip(QStringLiteral("Open the site and write your own recording steps"));
    manualButton->setAccessibleName(manualButton->label());
    connect(manualButton, &QAbstractButton::clicked, this, [this] { go(true); });
    buttons->addWidget(manualButton);
    buttons->addStretch(1);
    create_ = new KitButton(PrimaryButtonStyle{Theme::action, 38});
    create_->setTrailingSymbol(QStringLiteral("arrow.right"));
    create_->setSpacing(7);
    connect(create_, &QAbstractButton::clicked, this, [this] { go(false); });
    buttons->addWidget(create_);
    column->addLayout(buttons);

    hub.watch(this,
        {{EditorProperty::plannerSource, EditorProperty::chosenModels, EditorProperty::hasVoiceKey,
             EditorProperty::voiceID, EditorProperty::voiceModel, EditorProperty::voices, EditorProperty::autoVoice},
            {EditorDerived::plannerModel, EditorDerived::needsSignIn}},
        [this] { refresh(); });
    // This has to come after all the widgets are built, since refresh() uses them without null
    // checks, apart from consent_.
    refresh();
}

VideoCreator::~VideoCreator()
{
    // The popovers are children of the window, not of the form, so they would otherwise outlive
    // it. A pointer whose popover is already gone reads as null, and deleting null does nothing.
    for (Popover* popover : {voicePopover_.data(), providerPopover_.data()})
        delete popover;
}

QLineEdit& VideoCreator::addressField() const
{
    return address_->field();
}

void VideoCreator::syncAddress()
{
    // Setting the text again would move the cursor and drop the selection, so an equal text is
    // left alone. The row itself is refreshed either way.
    if (address_->field().text() != setup_.address)
        address_->field().setText(setup_.address);
    address_->refresh();
}

CreatorText::Facts VideoCreator::facts() const
{
    CreatorText::Facts facts;
    // Without a model the default facts are returned, so go() can still ask for the AI mode.
    if (!model_)
        return facts;
    facts.source = model_->plannerSource();
    facts.needsSignIn = model_->needsSignIn();
    facts.hasVoiceKey = model_->hasVoiceKey();
    facts.voiceID = model_->voiceID();
    facts.voiceModel = model_->voiceModel();
    facts.autoVoice = model_->autoVoice();
    facts.creationHint = model_->creationHint();
    return facts;
}

void VideoCreator::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Skipping them keeps the user's focus, intent and language as they were.
    if (event->spontaneous() || !model_)
        return;
    address_->field().setFocus(Qt::OtherFocusReason);
    // The key state is the one the model keeps; the form never asks the keyring itself.
    setIntent(model_->intent());
    language_ = model_->language();
    // Only an idle voice list is requested, so showing the form again does not repeat a request
    // that has left that state.
    if (model_->hasVoiceKey() && model_->voiceListState().kind == VoiceListState::Kind::idle)
        model_->reloadVoices();
    // setIntent() has refreshed already, but before language_ was taken from the model, so the
    // rows need a second pass.
    refresh();
}

void VideoCreator::keyPressEvent(QKeyEvent* event)
{

    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the numeric keypad carries the keypad modifier, so that one is masked out. Return
    // with Shift, Ctrl or another modifier goes to the base class instead.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        go(false);
        return;
    }
    QWidget::keyPressEvent(event);
}

void VideoCreator::go(bool manualMode)
{
    // Both roads need a usable address. Without one neither callback runs: the error appears and
    // the focus returns to the field.
    if (!setup_.website()) {
        invalid_ = true;
        address_->field().setFocus(Qt::OtherFocusReason);
        refresh();
        return;
    }
    address_->field().clearFocus();
    if (manualMode) {
        manual_();
        return;
    }
    // The chosen language counts only in AI mode; otherwise the callback gets `match`, whatever
    // language_ holds.
    automatic_(intent_, CreatorText::aiMode(facts()) ? language_ : VideoLanguage::match);
}

void VideoCreator::setIntent(VideoIntent intent)
{
    // An unchanged intent emits nothing, but the picker and the form are still refreshed below,
    // which showEvent() relies on. The film follows the intent only until choseFilm is set.
    if (intent != intent_) {
        intent_ = intent;
        if (!setup_.choseFilm)
            setup_.film = CreatorText::filmFor(intent, setup_.film);
        Q_EMIT setupChanged();
    }
    intents_->refresh();
    refresh();
}

void VideoCreator::changed()
{
    // The signal goes out first, so a directly connected host has already reacted when refresh()
    // reads the setup.
    Q_EMIT setupChanged();
    refresh();
}

void VideoCreator::refresh()
{
    if (!model_)
        return;
    // One snapshot feeds the consent row, the disclosure and the button label, so these three
    // agree with each other within a pass.
    const CreatorText::Facts now = facts();
    const bool ai = CreatorText::aiMode(now);
    address_->setInvalid(invalid_);
    address_->refresh();
    error_->setVisible(invalid_);
    if (consent_)
        consent_->setVisible(ai && !setup_.film.disabled);
    disclosure_->sync(CreatorText::disclosure(now, setup_.film, setup_.music.has_value()));
    const QString label = ai ? QStringLiteral("Create video") : QStringLiteral("Create local video");
    if (create_->label() != label) {
        create_->setLabel(label);
        create_->setAccessibleName(label);
    }
    refreshRows();
}

void VideoCreator::openPopover(QPointer<Popover>& popover, QWidget& anchor, QWidget* content)
{
    // Each slot holds at most one popover: opening again destroys the former one together with its
    // content. The window as parent lets the popover reach beyond the form's edges, at the price
    // of the explicit cleanup in the destructor.
    delete popover;
    popover = new Popover(window());
    popover->setContent(content);
    popover->open(anchor, Popover::Edge::below);
}

void VideoCreator::openAccount()
{
    // The sheet factory may be unset, and it may also return null; in both cases nothing opens.
    if (!model_ || !parts_.accountSheet)
        return;
    if (Sheet* sheet = parts_.accountSheet(*model_, *window()))
        sheet->open();
}

} // namespace kestrava
