#include "shell/kit/RecordingSoundMenu.h"

#include "editor/VudovaModel.h"
#include "shell/kit/Alert.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/Mnemonic.h"
#include "shell/kit/RefreshHub.h"
#include "shell/kit/Symbols.h"

#include <QMenu>

namespace kestrava {

RecordingSoundMenu::RecordingSoundMenu(VudovaModel& model, RefreshHub& hub, QWidget* parent)
    : KitButton(PlainButtonStyle{Theme::voice}, parent)
    , model_(&model)
{
    setToolTip(QStringLiteral(
        "Switch the audio in your movie. The original mic recording stays in the project until removed."));
    auto* menu = new QMenu(this);
    setMenu(menu);
    connect(menu, &QMenu::aboutToShow, this, [this] { fill(); });
    using P = EditorProperty;
    hub.watch(this, {{P::settings, P::recording, P::voice, P::script}}, [this] { refresh(); });
    refresh();
}

void RecordingSoundMenu::refresh()
{
    if (!model_)
        return;
    const bool mic = model_->usingMic();
    setLabel(mic ? QStringLiteral("Original mic") : QStringLiteral("AI voice"));
    setAccessibleName(label());
    setSymbol(mic ? QStringLiteral("mic.fill") : QStringLiteral("waveform"));
    setLabelColour(model_->settings().voiceEnabled ? Theme::voice : Theme::muted);
    setFont(Fonts::text(12.5, QFont::Medium));
    updateGeometry();
}

void RecordingSoundMenu::fill()
{
    QMenu* list = menu();
    list->clear();
    if (!model_)
        return;
    const QPointer<VudovaModel> model = model_;
    const bool mic = model->usingMic();
    list->addAction(Symbols::pixmap(mic ? u"checkmark" : u"mic", 16, Theme::text(), devicePixelRatioF()),
        QStringLiteral("Original mic"), this, [model] {
            if (model)
                model->chooseMicrophone(true);
        });
    if (!model->currentVoice().empty())
        list->addAction(Symbols::pixmap(mic ? u"waveform" : u"checkmark", 16, Theme::text(), devicePixelRatioF()),
            QStringLiteral("AI voice"), this, [model] {
                if (model)
                    model->chooseMicrophone(false);
            });
    if (mic) {
        QAction* tighten = list->addAction(QStringLiteral("Tighten mic pauses"), this, [model] {
            if (model)
                model->tightenVoice();
        });
        tighten->setToolTip(
            QStringLiteral("Shorten quiet gaps in both video and audio locally. Keep words and clicks."));
    }
    if (!model->pendingVoiceSteps().empty())
        list->addAction(Mnemonic::escaped(model->voiceCTA()), this, [model] {
            if (model)
                model->voiceAction();
        });
    if (!(model->showsWalkthroughNotes() && model->walkthroughNotes()))
        list->addAction(Mnemonic::escaped(QStringLiteral("Review & write script…")), this, [model] {
            if (model)
                model->reviewWalkthrough();
        });
    list->addSeparator();
    list->addAction(
        model->settings().voiceEnabled ? QStringLiteral("Mute track") : QStringLiteral("Unmute track"), this, [model] {
            if (model)
                model->toggleTrack<StyleField::voiceEnabled>();
        });
    list->addAction(QStringLiteral("Remove mic recording…"), this, [this] { confirmRemoval(); });
    list->setToolTipsVisible(true);
}

QStringList RecordingSoundMenu::items()
{
    fill();
    QStringList texts;
    for (const QAction* action : menu()->actions())
        texts.append(action->isSeparator() ? QString() : Mnemonic::shown(action->text()));
    return texts;
}

void RecordingSoundMenu::confirmRemoval()
{
    if (confirmation_)
        return;
    const QPointer<VudovaModel> model = model_;
    confirmation_ = Alert::open(window(), QStringLiteral("Remove the microphone recording?"),
        QStringLiteral("This removes your original audio and transcript from the current edit. Save the project to "
                       "update the file. Generated captions and voiceovers stay."),
        {Alert::Button{QStringLiteral("Remove recording"), QMessageBox::DestructiveRole,
             [model] {
                 if (model)
                     model->removeMicrophone();
             }},
            Alert::Button{QStringLiteral("Cancel"), QMessageBox::RejectRole, {}, true}});
}

} // namespace kestrava
