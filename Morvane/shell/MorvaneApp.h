#pragma once

#include "shell/FirstLaunch.h"
#include "shell/UserDefaults.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace kestrava {

class AppDelegate;
class VudovaModel;
class VudovaView;
struct ProjectSetup;

// The application's two windows, each found by its id (the window's object name).
enum class WindowID { welcome, editor };
QString windowName(WindowID id);

// The application: the one editor model, the launch decision, the welcome and editor windows and the delegate
// that launches and quits. Closing the last window quits. Main thread only.
class MorvaneApp : public QObject {
    Q_OBJECT

public:
    // The welcome window's content; `firstLaunch` asks for the first-run setup. When the user is done it calls
    // finishWelcome(), then opens the editor and dismisses the welcome window.
    using WelcomeContent = std::function<std::unique_ptr<QWidget>(MorvaneApp& app, bool firstLaunch)>;

    MorvaneApp(std::unique_ptr<VudovaModel> model, FirstLaunch launch, UserDefaults defaults);
    ~MorvaneApp() override;

    VudovaModel& model() const { return *model_; }
    FirstLaunch& launch() { return launch_; }
    AppDelegate& delegate() const { return *delegate_; }
    // The editor window, made with the application and kept for the whole run.
    VudovaView& editor() const { return *editor_; }
    // Without content the welcome window cannot show, and the editor opens in its place.
    void setWelcomeContent(WelcomeContent content);

    // The window of that id while it is shown, else none.
    QWidget* window(WindowID id) const;
    // Shows the window, making it when needed, or brings it forward when it is already shown.
    void openWindow(WindowID id);
    // Closes the window without asking anything.
    void dismissWindow(WindowID id);
    // Whether any of the application's windows is shown.
    bool hasShownWindow() const;
    // Brings the front window forward.
    void activate();

    // Presents the first window of this launch and finishes launching.
    void launchWindows();
    // Runs once when launching has finished, in place of bringing the front window forward when it returns true.
    void setLaunchHook(std::function<bool()> hook) { launchHook_ = std::move(hook); }
    const std::function<bool()>& launchHook() const { return launchHook_; }
    // A file handed to the application (command line, a second start): the welcome window opens it while it
    // shows, else the editor window. A file that cannot be opened now is named in an alert with the reason.
    void open(const QUrl& url);

    // The welcome window's finish handler: installs the chosen setup once per launch.
    void finishWelcome(const ProjectSetup& setup);
    // A file opened while the welcome window shows: only project files, then the editor replaces the welcome.
    void openFromWelcome(const QUrl& url);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Why a handed file is not opened: a path that does not survive as text, another kind of file, or
    // work in progress that keeps the project closed; none when it opens.
    std::optional<QString> openRefusal(const QUrl& url) const;

    std::unique_ptr<VudovaModel> model_;
    FirstLaunch launch_;
    AppDelegate* delegate_ = nullptr;
    std::unique_ptr<VudovaView> editor_;
    WelcomeContent welcomeContent_;
    std::function<bool()> launchHook_;
    QPointer<QWidget> welcome_;
};

} // namespace kestrava
