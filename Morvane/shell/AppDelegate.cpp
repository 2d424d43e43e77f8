/*
 * Opens the first window at launch and carries a quit request through to the end of the event
 * loop. A request gathers facts about the current model, lets QuitPrompt decide whether to ask,
 * and then quits, returns to the editor or saves first. Three states, an open alert, a running
 * save and a finished termination, keep requests from overlapping.
 */
#include "shell/AppDelegate.h"

#include "base/AppInfo.h"
#include "editor/VudovaModel.h"
#include "model/Scratch.h"
#include "shell/MorvaneApp.h"
#include "shell/kit/Alert.h"

#include <QCoreApplication>

namespace kestrava {

AppDelegate::AppDelegate(MorvaneApp& app)
    : QObject(&app)
    , app_(app)
{
}

void AppDelegate::finishLaunching()
{
    const bool first = !didLaunch_;
    // Must be set before launchCheck(), which does nothing until it is.
    didLaunch_ = true;
    launchCheck();
    // The hook runs on the first launch only, and returning true skips the activation.
    if (first && app_.launchHook() && app_.launchHook()())
        return;
    app_.activate();
}

void AppDelegate::launchCheck()
{
    if (didLaunch_ && !app_.hasShownWindow())
        app_.openWindow(app_.launch().showsChooser ? WindowID::welcome : WindowID::editor);
}

void AppDelegate::revealEditor()
{
    if (!app_.hasShownWindow())
        app_.openWindow(WindowID::editor);
}

QuitPrompt::Facts AppDelegate::facts() const
{
    QuitPrompt::Facts facts;
    facts.isolated = AppInfo::isolatedSession();
    VudovaModel* model = VudovaModel::current();
    // Without a model the remaining facts keep their defaults.
    facts.hasModel = model != nullptr;
    if (!model)
        return facts;
    facts.didStartEditing = model->didStartEditing();
    facts.hasChanges = model->hasChanges();
    facts.scriptLocked = model->scriptLocked();
    facts.fileBusy = model->fileStatus().has_value();
    facts.title = model->title();
    return facts;
}

void AppDelegate::requestTermination()
{
    if (alert_ || saving_ || terminated_)
        return;
    const std::optional<QuitPrompt> prompt = QuitPrompt::decide(facts());
    if (!prompt) {
        terminate();
        return;
    }
    VudovaModel::current()->pause();
    std::vector<Alert::Button> buttons;
    // Iterates by reference because the first button is recognised by its address. The choice is
    // copied into the handler, as the prompt is gone by the time it runs.
    for (const QuitPrompt::Button& button : prompt->buttons)
        buttons.push_back({button.title,
            button.escape            ? QMessageBox::RejectRole
                : button.destructive ? QMessageBox::DestructiveRole
                                     : QMessageBox::AcceptRole,
            [this, choice = button.choice] { answer(choice); }, &button == &prompt->buttons.front()});
    alert_ = Alert::open(app_.window(WindowID::editor), prompt->message, prompt->informative, std::move(buttons));
}

void AppDelegate::answer(QuitPrompt::Choice choice)
{
    // Cleared first, or a later quit request would be ignored.
    alert_ = nullptr;
    switch (QuitPrompt::answer(choice)) {
    case QuitPrompt::Answer::now:
        terminate();
        return;
    case QuitPrompt::Answer::cancel:
        revealEditor();
        return;
    case QuitPrompt::Answer::later:
        break;
    }
    VudovaModel* model = VudovaModel::current();
    if (!model) {
        terminate();
        return;
    }
    // Blocks further quit requests until the save reports back; a failed save returns to the
    // editor.
    saving_ = true;
    model->saveProject(false, [delegate = QPointer(this)](bool saved) {
        if (!delegate)
            return;
        delegate->saving_ = false;
        // The save's own task calls this: the quit waits for the model's tasks, so it comes once it has ended.
        if (saved)
            QMetaObject::invokeMethod(delegate, &AppDelegate::terminate, Qt::QueuedConnection);
        else
            delegate->revealEditor();
    });
}

void AppDelegate::terminate()
{
    if (terminated_)
        return;
    // Set before shutting down, so a request arriving meanwhile is ignored.
    terminated_ = true;
    if (VudovaModel* model = VudovaModel::current())
        model->shutDown();
    Scratch::remove();
    // Leaves the event loop without closing the windows first, which would ask again.
    QCoreApplication::exit(0);
}

} // namespace kestrava
