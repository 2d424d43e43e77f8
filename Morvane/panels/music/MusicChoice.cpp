/*
 * Keeps two faces in one row, the style menu and the connect button, and shows one of them
 * depending on the model's key. A menu pick is written to the caller's binding and then read back
 * by refresh, so the check marks follow the binding and not the click. Key changes refresh it by
 * themselves; a brief changed elsewhere needs a call to refresh.
 */
#include "panels/music/MusicChoice.h"

#include "editor/VudovaModel.h"
#include "panels/music/ConnectMusic.h"
#include "panels/music/MusicTexts.h"
#include "shell/kit/BareLayout.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/KitLabel.h"
#include "shell/kit/Mnemonic.h"
#include "shell/kit/Popover.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QMenu>

namespace kestrava {

namespace {

// The order matters: refresh matches menu items to this array by position.
constexpr MusicMood offered[] = {MusicMood::pulse, MusicMood::keys, MusicMood::lift, MusicMood::ambient};

} // namespace

MusicChoice::MusicChoice(
    VudovaModel& model, Binding<std::optional<MusicBrief>> brief, DesktopServices* desktop, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
    , brief_(std::move(brief))
    , desktop_(desktop)
{
    auto* line = BareLayout::row(this, 6);

    menuButton_ = new KitButton(PlainButtonStyle{Theme::accent});
    menuButton_->setTrailingSymbol(QStringLiteral("chevron.down"));
    menuButton_->setAccessibleName(QStringLiteral("Background music"));
    menuButton_->setToolTip(QStringLiteral("Generate an instrumental track with ElevenLabs for this video only."));
    menu_ = new QMenu(QStringLiteral("Background music"));
    items_ = new QActionGroup(menu_);
    // Lets refresh uncheck items one by one, passing through a state with none checked, which a
    // strictly exclusive group would refuse.
    items_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    fillMenu();
    menuButton_->setMenu(menu_);
    line->addWidget(menuButton_);

    // One button whose label reads "Off" and "Connect ElevenLabs": a press on either opens the key prompt.
    connectButton_ = new KitButton(PlainButtonStyle{Theme::accent});
    connectButton_->setAccessibleName(QStringLiteral("Connect ElevenLabs"));
    connect(connectButton_, &QAbstractButton::clicked, this, &MusicChoice::openKeyPrompt);
    auto* face = BareLayout::row(connectButton_, 6);
    for (auto* part : {new KitLabel(QStringLiteral("Off"), 13, QFont::Normal, Theme::muted),
             new KitLabel(QStringLiteral("Connect ElevenLabs"), 12, QFont::Medium, Theme::accent)}) {
        // Presses fall through the labels to the button beneath; otherwise a label could take
        // them.
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
        face->addWidget(part);
    }
    // The button is sized from the row of labels laid inside it, since it has no label of its own.
    connectButton_->setFixedSize(face->sizeHint());
    line->addWidget(connectButton_);
    line->addStretch(1);

    connect(&model, &VudovaModel::notified, this, [this](const EditorChanges& changes) {
        if (changes.contains(EditorProperty::hasVoiceKey))
            refresh();
    });
    refresh();
}

MusicChoice::~MusicChoice()
{
    // The prompt is a child of the window, not of this widget, so it would otherwise outlive it.
    // Deleting a null pointer is harmless when none is open.
    delete keySetup_.data();
}

void MusicChoice::fillMenu()
{
    const auto item = [this](const QString& title, std::function<std::optional<MusicBrief>()> made) {
        QAction* action = menu_->addAction(Mnemonic::escaped(title));
        action->setCheckable(true);
        items_->addAction(action);
        connect(action, &QAction::triggered, this, [this, made = std::move(made)] { choose(made()); });
    };
    // "Off" has to join the group first, as refresh takes index 0 for no music. The separators and
    // the credits line stay out of the group, so they do not shift the positions.
    item(QStringLiteral("Off"), [] { return std::nullopt; });
    menu_->addSeparator();
    for (const MusicMood mood : offered)
        item(MusicTexts::title(mood), [mood] { return MusicBrief{mood, QString(), std::nullopt}; });
    menu_->addSeparator();
    menu_->addAction(QStringLiteral("Uses ElevenLabs credits"))->setEnabled(false);
}

void MusicChoice::choose(std::optional<MusicBrief> brief)
{
    if (brief_.set)
        brief_.set(std::move(brief));
    // Qt has already toggled the clicked item; this sets all marks again from the binding, also
    // when no setter is given.
    refresh();
}

void MusicChoice::openKeyPrompt()
{
    // One prompt at a time: the guarded pointer turns null once the popover is deleted, which
    // allows the next one.
    if (!model_ || keySetup_)
        return;
    keySetup_ = new Popover(window());
    keySetup_->setContent(new ConnectMusic(*model_, desktop_));
    const QPointer<Popover> shown = keySetup_;
    keySetup_->setHideHook([shown] {
        // Deletion waits for the event loop, so the popover is not destroyed while its own hide
        // hook is still running. The guarded copy covers a popover already gone.
        if (shown)
            shown->deleteLater();
    });
    keySetup_->open(*connectButton_);
}

void MusicChoice::refresh()
{
    if (!model_)
        return;
    const bool key = model_->hasVoiceKey();
    const std::optional<MusicBrief> brief = brief_.get ? brief_.get() : std::nullopt;
    menuButton_->setVisible(key);
    connectButton_->setVisible(!key);
    // Without a key the menu is hidden, so its label and marks are left as they were until a key
    // arrives.
    if (!key)
        return;
    const QString summary = MusicTexts::summary(brief);
    if (menuButton_->label() != summary) {
        menuButton_->setLabel(summary);
        menuButton_->setAccessibleDescription(summary);
    }
    menuButton_->setLabelColour(brief ? Theme::accent : Theme::muted);
    const QList<QAction*> actions = items_->actions();
    for (qsizetype i = 0; i < actions.size(); ++i) {
        // Item 0 is "Off" and the rest sit one place after their mood: item 2 is checked when the
        // brief's mood is offered[1], keys.
        const bool chosen = i == 0 ? !brief : brief && brief->mood == offered[i - 1];
        actions[i]->setChecked(chosen);
    }
}

} // namespace kestrava
