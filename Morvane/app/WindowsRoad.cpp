/*
 * Runs the windowed program from process setup to exit code. It reads the arguments, hands files
 * to a program already running if there is one, and otherwise builds the app, fills its slots with
 * views, connects the outside signals and enters the event loop. The order matters: slots are
 * filled before the windows launch, and files open after. Everything that uses the app lives in an
 * inner block, so it is gone before the scratch media is removed.
 */
#include "app/WindowsRoad.h"

#include "app/CommandLine.h"
#include "app/EditorViews.h"
#include "base/AppInfo.h"
#include "base/StopSignals.h"
#include "capture/AutomationEngine.h"
#include "editor/VudovaModel.h"
#include "export/ConsoleMessages.h"
#include "model/Scratch.h"
#include "panels/export/ExportSheet.h"
#include "panels/film/FilmChoiceButton.h"
#include "panels/music/MusicChoice.h"
#include "panels/newvideo/NewVideoSheet.h"
#include "panels/newvideo/OnboardingView.h"
#include "panels/script/FramePermission.h"
#include "panels/script/PlannerSettings.h"
#include "panels/script/ScriptPanels.h"
#include "panels/voice/VoiceSettings.h"
#include "platform/accessibility/ReduceMotion.h"
#include "shell/AccountSheet.h"
#include "shell/AppDelegate.h"
#include "shell/MorvaneApp.h"
#include "shell/SingleInstance.h"
#include "shell/VudovaView.h"
#include "shell/kit/DesktopServices.h"
#include "shell/kit/FileChooser.h"
#include "shell/kit/Motion.h"
#include "shell/kit/RefreshHub.h"
#include "snapshot/WindowSnapshot.h"

#include <QApplication>
#include <QFileInfo>

namespace kestrava {

namespace {

// The desktop's file dialogs over the editor window, which is made after the model that asks through them.
class EditorDialogs final : public FileDialogs {
public:
    QCoro::Task<std::optional<QString>> chooseFile(QString title, QStringList filters) override
    {
        // The chooser is a temporary, but it lives in the coroutine's frame until the awaited
        // dialog has answered. The window is read at the time of the call, not when this object
        // was made.
        co_return co_await FileChooser(window).chooseFile(std::move(title), std::move(filters));
    }
    QCoro::Task<std::optional<QString>> chooseDestination(
        QString title, QString suggestedName, QStringList filters) override
    {
        co_return co_await FileChooser(window).chooseDestination(
            std::move(title), std::move(suggestedName), std::move(filters));
    }

    // Null until run() sets it after the app is built, and null again once the window is
    // destroyed.
    QPointer<QWidget> window;
};

} // namespace

int WindowsRoad::run(int argc, char** argv, const std::function<void(MorvaneApp&)>& started)
{
    // Both calls come before QApplication, so their settings are in place when the toolkit starts.
    ConsoleMessages::install();
    AutomationEngine::prepareProcess();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrava"));
    QApplication::setDesktopFileName(QStringLiteral("kestrava"));

    // The toolkit has taken its own options out of the arguments by now.
    const CommandLine line = CommandLine::choose(QApplication::arguments().mid(1));
    const bool snapshot = line.road == CommandLine::Road::snapshot;
    // Paths are made absolute here because a program already running may have another working
    // directory. "demo.kestrava" typed in /home/me is passed on as /home/me/demo.kestrava.
    QList<QUrl> files;
    if (!line.document.isEmpty())
        files.append(QUrl::fromLocalFile(QFileInfo(line.document).absoluteFilePath()));
    // A snapshot run drives windows of its own, never those of a program already running.
    SingleInstance instance;
    // A snapshot run skips the claim entirely through the short circuit. After a handover this
    // process ends with success before any window is made.
    if (!snapshot && instance.claim(files) == SingleInstance::Start::handedOver)
        return 0;

    // Every animation and automatic start in the windows reads the kit's one flag, which follows the desktop.
    const ReduceMotionWatch desktopMotion(&Motion::setReduced);
    // Declared outside the block, so the exit code survives the app's destruction.
    int status = 0;
    {
        // Breaks a circle: the model needs the dialogs when it is made, but the dialogs need the
        // editor window, which exists only afterwards. Shared ownership lets this function fill in
        // the window later.
        const auto dialogs = std::make_shared<EditorDialogs>();
        Collaborators collaborators = Collaborators::live();
        collaborators.dialogs = dialogs;
        MorvaneApp app(std::make_unique<VudovaModel>(
                           SpeechClient::elevenLabs(), MusicClient::elevenLabs(), std::move(collaborators)),
            FirstLaunch(UserDefaults::standard(), QApplication::arguments()), UserDefaults::standard());
        dialogs->window = &app.editor();
        CreatorParts parts;
        parts.templateButton = [](VudovaModel& model, Binding<FilmChoice> choice) -> PlacedView {
            // The refresh function may be called after the button has been deleted with its
            // parent. The QPointer is null by then and the call does nothing.
            QPointer<FilmChoiceButton> button = new FilmChoiceButton(model, std::move(choice), false);
            return {button, [button] {
                        if (button)
                            button->refresh();
                    }};
        };
        parts.musicChoice = [](VudovaModel& model, Binding<std::optional<MusicBrief>> brief) -> QWidget* {
            return new MusicChoice(model, std::move(brief));
        };
        parts.accountSheet = AccountSheet::opener(DesktopServices::live(), AppInfo::isolatedSession());
        // The factories below keep this reference, so they may be called only while the editor
        // exists. Copies of `parts` share it.
        RefreshHub& hub = app.editor().hub();
        parts.plannerSettings = [&hub](VudovaModel& model, std::function<void()> accountAction) -> QWidget* {
            return new PlannerSettings(model, hub, std::move(accountAction));
        };
        parts.voiceSettings = [&hub](VudovaModel& model) -> QWidget* { return new VoiceSettings(model, hub, true); };
        parts.framePermission = [&hub](VudovaModel& model, Binding<FilmChoice> choice) -> QWidget* {
            return new FramePermission(model, hub, std::move(choice));
        };
        // Captures `parts` by value, since the welcome content can be asked for again after this
        // statement.
        app.setWelcomeContent([parts](MorvaneApp& shown, bool firstLaunch) -> std::unique_ptr<QWidget> {
            return std::make_unique<OnboardingView>(shown, firstLaunch, parts);
        });
        NewVideoSheet::install(app.editor(), parts);
        placeEditorViews(app.editor());
        ExportSheet::install(app.editor(), DesktopServices::live(), AppInfo::isolatedSession());
        AccountSheet::install(app.editor(), DesktopServices::live(), AppInfo::isolatedSession());
        ScriptPanels::install(app.editor());
        // The app is the connection's context, so the connection ends with it, although `instance`
        // lives longer. The same holds for the one below.
        QObject::connect(&instance, &SingleInstance::activated, &app, [&app] {
            app.delegate().revealEditor();
            app.activate();
        });
        // All files are opened first, then the editor is shown once for the whole batch.
        QObject::connect(&instance, &SingleInstance::opened, &app, [&app](const QList<QUrl>& opened) {
            for (const QUrl& url : opened)
                app.open(url);
            app.delegate().revealEditor();
            app.activate();
        });
        // These three are destroyed in reverse order and before the app, so the callback is
        // removed while the app it refers to still exists. If a stop was already requested, the
        // callback runs at once, during its construction.
        std::stop_source stop;
        const StopSignals signals(stop);
        const std::stop_callback terminate(stop.get_token(), [&app] { app.delegate().terminate(); });
        // Set ahead of launchWindows(), so the hook is in place when the windows start.
        if (snapshot)
            app.setLaunchHook(&WindowSnapshot::runIfRequested);
        app.launchWindows();
        // Empty on a snapshot run, because choose() returns that road without a document.
        for (const QUrl& url : files)
            app.open(url);
        // An empty function is allowed. It runs after the windows and files are up but before the
        // event loop, so queued work has not been handled yet.
        if (started)
            started(app);
        status = QApplication::exec();
    }
    // Work that ended with the model may have left media behind.
    Scratch::remove();
    return status;
}

} // namespace kestrava
