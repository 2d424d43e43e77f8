#include "panels/voice/VoiceSettings.h"

#include "editor/VudovaModel.h"
#include "panels/voice/VoiceAudition.h"
#include "panels/voice/VoiceList.h"
#include "panels/voice/VoiceNotes.h"
#include "panels/voice/VoicePanelState.h"
#include "panels/voice/VoiceRows.h"
#include "shell/kit/DesktopServices.h"
#include "shell/kit/ElevenLabsKeyField.h"
#include "shell/kit/Field.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/Mnemonic.h"
#include "shell/kit/RecordingSoundMenu.h"
#include "shell/kit/RefreshHub.h"
#include "shell/kit/Spinner.h"
#include "shell/kit/Switch.h"
#include "shell/kit/Wording.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kestrava {

namespace {

using P = EditorProperty;

QLabel* label(const QString& text, double pixels, QFont::Weight weight = QFont::Normal)
{
    auto* made = new QLabel(text);
    made->setTextFormat(Qt::PlainText);
    made->setFont(Fonts::text(pixels, weight));
    return made;
}

void colour(QLabel* label, ThemeColour colour)
{
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour());
    label->setPalette(colours);
}

QHBoxLayout* row(int spacing)
{
    auto* made = new QHBoxLayout;
    made->setContentsMargins(0, 0, 0, 0);
    made->setSpacing(spacing);
    return made;
}

QWidget* holder(QLayout* layout)
{
    auto* made = new QWidget;
    made->setLayout(layout);
    return made;
}

void setText(QLabel* label, const QString& text)
{
    if (label->text() != text)
        label->setText(text);
}

} // namespace

VoiceSettings::VoiceSettings(
    VudovaModel& model, RefreshHub& hub, bool setupOnly, DesktopServices* desktop, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
    , hub_(hub)
    , setupOnly_(setupOnly)
    , desktop_(desktop ? *desktop : DesktopServices::live())
    , audition_(new VoiceAudition({}, this))
{
    setFixedWidth(width);
    setAccessibleName(QStringLiteral("Voice settings"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(14);
    column->setAlignment(Qt::AlignTop);

    auto* header = row(0);
    header->addWidget(label(QStringLiteral("Voiceover"), 15, QFont::DemiBold));
    header->addStretch(1);
    soundMenu_ = new RecordingSoundMenu(model, hub);
    header->addWidget(soundMenu_);
    column->addLayout(header);
    microphoneNote_ = VoiceNotes::note(
        QStringLiteral("Your original mic and transcript stay in the project. MP4 uses the selected voice and any "
                       "enabled music."));
    column->addWidget(microphoneNote_);
    key_ = new ElevenLabsKeyField(model);
    column->addWidget(key_);
    column->addWidget(buildVoiceSection());

    auto* automatic = row(8);
    const QString narrate = QStringLiteral("Narrate new AI scripts automatically");
    automatic->addWidget(label(narrate, 13), 1);
    automatic_ = new Switch;
    automatic_->setAccessibleName(narrate);
    connect(automatic_, &QAbstractButton::toggled, this, [this](bool on) {
        if (model_)
            model_->setAutoVoice(on);
        hub_.markDirty(this);
    });
    automatic->addWidget(automatic_);
    column->addWidget(holder(automatic));
    column->addWidget(buildSpeechSection());

    generate_ = new KitButton(PrimaryButtonStyle{Theme::action, 32});
    generate_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(generate_, &QAbstractButton::clicked, this,
        [this] { startWork([](VudovaModel& m) { m.generateVoice(std::nullopt, false, std::nullopt, false); }); });
    column->addWidget(generate_);

    hub_.watch(this,
        {{P::voiceListState, P::voiceState, P::voices, P::voiceModels, P::voiceModelNotice, P::voiceID, P::voiceModel,
             P::autoVoice, P::hasVoiceKey, P::recording, P::script, P::voice, P::settings},
            {EditorDerived::scriptLocked}},
        [this] { refresh(); });
    connect(audition_, &VoiceAudition::changed, this, [this] { hub_.markDirty(this); });
    refresh();
}

VoiceSettings::~VoiceSettings()
{
    hub_.unwatch(this);
}

QWidget* VoiceSettings::buildVoiceSection()
{
    auto* section = new QWidget;
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    // Idle: no key, or nothing loaded yet.
    auto* idle = new QVBoxLayout;
    idle->setContentsMargins(0, 0, 0, 0);
    idle->setSpacing(6);
    idle->addWidget(VoiceNotes::note(
        QStringLiteral("Add a key to see your saved and custom voices, then pick one to narrate your script.")));
    auto* link = new KitButton(PlainButtonStyle{Theme::accent}, QStringLiteral("Get an ElevenLabs API key"));
    link->setTrailingSymbol(QStringLiteral("arrow.up.right"), Theme::accent);
    link->setAccessibleName(link->label());
    connect(link, &QAbstractButton::clicked, this, [this] { desktop_.openUrl(ElevenLabsKeyField::keysPage()); });
    idle->addWidget(link, 0, Qt::AlignLeft);
    idle_ = holder(idle);
    column->addWidget(idle_);

    auto* loading = row(6);
    loading->addStretch(1);
    loading->addWidget(new Spinner(12));
    loading->addWidget(VoiceNotes::note(QString::fromUtf8("Loading voices…")));
    loading->addStretch(1);
    loading_ = holder(loading);
    column->addWidget(loading_);

    auto* failed = row(8);
    failed->setAlignment(Qt::AlignTop);
    failure_ = label({}, 12);
    failure_->setWordWrap(true);
    colour(failure_, Theme::danger);
    failed->addWidget(failure_, 1, Qt::AlignTop);
    auto* retry = new KitButton(QuietButtonStyle{24}, QStringLiteral("Retry"));
    retry->setAccessibleName(retry->label());
    connect(retry, &QAbstractButton::clicked, this, [this] {
        if (model_)
            model_->reloadVoices();
    });
    failed->addWidget(retry, 0, Qt::AlignTop);
    failed_ = holder(failed);
    column->addWidget(failed_);

    // Loaded.
    auto* loaded = new QVBoxLayout;
    loaded->setContentsMargins(0, 0, 0, 0);
    loaded->setSpacing(6);
    auto* heading = row(6);
    heading->addWidget(label(QStringLiteral("Speech model"), 13, QFont::Medium), 1);
    auto* reload = new KitButton(IconButtonStyle{26, false});
    reload->setSymbol(QStringLiteral("arrow.clockwise"));
    reload->setToolTip(QStringLiteral("Reload models and voices"));
    reload->setAccessibleName(reload->toolTip());
    connect(reload, &QAbstractButton::clicked, this, [this] {
        if (model_)
            model_->reloadVoices();
    });
    heading->addWidget(reload);
    loaded->addLayout(heading);
    modelMenu_ = new KitButton(PlainButtonStyle{Theme::accent});
    modelMenu_->setTrailingSymbol(QStringLiteral("chevron.down"), Theme::accent);
    modelMenu_->setAccessibleName(QStringLiteral("Speech model"));
    models_ = new QMenu(QStringLiteral("Speech model"));
    connect(models_, &QMenu::aboutToShow, this, &VoiceSettings::fillModelMenu);
    modelMenu_->setMenu(models_);
    loaded->addWidget(modelMenu_, 0, Qt::AlignLeft);
    modelNotice_ = VoiceNotes::note({});
    loaded->addWidget(modelNotice_);
    auto* choose = label(QStringLiteral("Choose a voice"), 13, QFont::Medium);
    choose->setContentsMargins(0, 6, 0, 0);
    loaded->addWidget(choose);
    search_ = new Field;
    search_->setAccessibleName(QStringLiteral("Search voices"));
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        filter_ = text;
        refreshVoiceList();
    });
    loaded->addWidget(search_);
    VoiceList::Actions actions;
    actions.preview = [this](const Voice& voice) {
        if (!model_)
            return;
        model_->pause();
        audition_->toggle(voice);
    };
    actions.choose = [this](const Voice& voice) {
        if (!model_)
            return;
        if (audition_->current() != voice.id)
            audition_->stop();
        model_->setVoiceID(voice.id);
        if (model_->voiceState().kind == VoiceState::Kind::failed)
            model_->setVoiceState(VoiceState::idle());
        hub_.markDirty(this);
    };
    actions.chosen = [this] { return model_ ? model_->voiceID() : QString(); };
    list_ = new VoiceList(*audition_, std::move(actions));
    loaded->addWidget(list_);
    previewFailure_ = VoiceNotes::note({});
    loaded->addWidget(previewFailure_);
    selected_ = label({}, 13);
    colour(selected_, Theme::accent);
    loaded->addWidget(selected_);
    chooseNote_ = VoiceNotes::note(QStringLiteral("Select a voice before generating audio."));
    loaded->addWidget(chooseNote_);
    staleNote_ = VoiceNotes::note(QStringLiteral("Generate voice updates clips using the selected voice and model."));
    loaded->addWidget(staleNote_);
    loaded_ = holder(loaded);
    column->addWidget(loaded_);
    return section;
}

QWidget* VoiceSettings::buildSpeechSection()
{
    auto* section = new QWidget;
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    speechNote_ = VoiceNotes::note({});
    column->addWidget(speechNote_);
    const auto tighten = [this] { startWork([](VudovaModel& m) { m.tightenVoice(); }); };
    tightenMic_ = new KitButton(QuietButtonStyle{30}, QStringLiteral("Tighten mic pauses"));
    tightenMic_->setToolTip(QStringLiteral("Cut quiet gaps in video and audio on this Mac. No credits needed."));
    column->addWidget(tightenMic_);
    connect(tightenMic_, &QAbstractButton::clicked, this, tighten);

    auto* pair = row(8);
    auto* tightenPauses = new KitButton(QuietButtonStyle{30}, QStringLiteral("Tighten pauses"));
    tightenPauses->setToolTip(QStringLiteral("Shorten gaps and fit scenes to the existing audio. No credits needed."));
    connect(tightenPauses, &QAbstractButton::clicked, this, tighten);
    reRecord_ = new KitButton(QuietButtonStyle{30}, QStringLiteral("Re-record together"));
    reRecord_->setToolTip(QStringLiteral("Read the entire script as one performance using ElevenLabs credits."));
    connect(reRecord_, &QAbstractButton::clicked, this,
        [this] { startWork([](VudovaModel& m) { m.generateVoice(std::nullopt, false, std::nullopt, true); }); });
    for (KitButton* button : {tightenMic_, tightenPauses, reRecord_}) {
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setAccessibleName(button->label());
        button->setToolTip(Wording::adapt(button->toolTip()));
    }
    pair->addWidget(tightenPauses);
    pair->addWidget(reRecord_);
    tightenRow_ = holder(pair);
    column->addWidget(tightenRow_);
    return section;
}

void VoiceSettings::startWork(void (*work)(VudovaModel&))
{
    if (!model_)
        return;
    audition_->stop();
    model_->setShowVoiceSettings(false);
    work(*model_);
}

void VoiceSettings::fillModelMenu()
{
    models_->clear();
    if (!model_)
        return;
    auto* group = new QActionGroup(models_);
    const QString chosen = model_->voiceModel();
    const auto item = [&](const QString& name, const QString& id) {
        QAction* action = models_->addAction(Mnemonic::escaped(name));
        action->setCheckable(true);
        action->setChecked(id == chosen);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, id] {
            if (model_)
                model_->setVoiceModel(id);
            hub_.markDirty(this);
        });
    };
    if (chosen.isEmpty())
        item(QStringLiteral("Choose a model"), QString());
    for (const AIModel& offered : model_->voiceModels())
        item(offered.name, offered.id);
}

void VoiceSettings::refreshVoiceList()
{
    if (!model_)
        return;
    list_->rows().setRows(VoiceRows::of(model_->voices(), filter_));
    list_->repaintRows();
}

void VoiceSettings::refresh()
{
    if (!model_)
        return;
    const VudovaModel& model = *model_;
    const VoicePanelState state = VoicePanelState::of(VoicePanelState::Input::of(model, setupOnly_));
    setEnabled(state.enabled);
    microphoneNote_->setVisible(state.microphoneNote);
    // The sound menu shows beside the header exactly where the microphone note does.
    soundMenu_->setVisible(state.microphoneNote);

    const VoiceListState::Kind list = model.voiceListState().kind;
    idle_->setVisible(list == VoiceListState::Kind::idle);
    loading_->setVisible(list == VoiceListState::Kind::loading);
    failed_->setVisible(list == VoiceListState::Kind::failed);
    setText(failure_, model.voiceListState().message);
    loaded_->setVisible(list == VoiceListState::Kind::loaded);
    if (modelMenu_->label() != state.modelTitle) {
        modelMenu_->setLabel(state.modelTitle);
        modelMenu_->setAccessibleDescription(state.modelTitle);
    }
    modelNotice_->setVisible(model.voiceModelNotice().has_value());
    setText(modelNotice_, model.voiceModelNotice().value_or(QString()));
    search_->setPlaceholderText(VoiceRows::placeholder(model.voices().size()));
    list_->setFixedHeight(state.listHeight);
    refreshVoiceList();
    previewFailure_->setVisible(audition_->failed().has_value());
    setText(previewFailure_, audition_->failed().value_or(QString()));
    selected_->setVisible(state.selectedVoice.has_value());
    setText(selected_, state.selectedVoice.value_or(QString()));
    chooseNote_->setVisible(!state.selectedVoice);
    staleNote_->setVisible(state.staleNote);

    if (automatic_->isChecked() != model.autoVoice())
        automatic_->sync(model.autoVoice());
    setText(speechNote_, state.speechNote);
    tightenMic_->setVisible(state.speech == VoicePanelState::Speech::microphone);
    tightenMic_->setEnabled(state.tightenEnabled);
    tightenRow_->setVisible(state.speech == VoicePanelState::Speech::generated);
    tightenRow_->setEnabled(state.tightenEnabled);
    reRecord_->setVisible(state.reRecord);
    reRecord_->setEnabled(state.reRecordEnabled);
    generate_->setVisible(state.generate.has_value());
    generate_->setLabel(state.generate.value_or(QString()));
    generate_->setAccessibleName(generate_->label());
    generate_->setEnabled(state.generateEnabled);
}

void VoiceSettings::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (model_ && model_->voiceListState().kind != VoiceListState::Kind::loaded)
        model_->reloadVoices();
}

void VoiceSettings::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    audition_->stop();
}

} // namespace kestrava
