/*
 * Owns the model, the editor and the welcome window, and decides which window shows, when closing
 * one means quitting and where a project file opens. The editor lives as long as the application
 * object and is only hidden, while the welcome window is built on demand and deleted on closing.
 * Close events of both pass through eventFilter(), which hands the last one to the delegate. The
 * launch flags are cleared when the welcome step ends, either by a finished setup or by an opened
 * project.
 */
#include "shell/MorvaneApp.h"

#include "editor/VudovaModel.h"
#include "model/FileError.h"
#include "model/LocalPath.h"
#include "model/ProjectSetup.h"
#include "shell/AppDelegate.h"
#include "shell/VudovaView.h"
#include "shell/kit/Alert.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QScreen>
#include <QVBoxLayout>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace kestrava {

namespace {

// Stands in for the user's scenario when the project's source isn't a website.
const QString sampleScenario = QStringLiteral(
    "Open the dashboard, click New Project, type 'Q4 Launch', click Create project, then zoom into the revenue chart.");

} // namespace

QString windowName(WindowID id)
{
    return id == WindowID::welcome ? QStringLiteral("welcome") : QStringLiteral("editor");
}

MorvaneApp::MorvaneApp(std::unique_ptr<VudovaModel> model, FirstLaunch launch, UserDefaults defaults)
    : model_(std::move(model))
    , launch_(std::move(launch))
    , delegate_(new AppDelegate(*this))
{
    // Closing the last window quits through the delegate, which may ask first.
    QApplication::setQuitOnLastWindowClosed(false);
    // The quit callback uses the delegate, which already exists because the initialiser list made
    // it.
    editor_ = std::make_unique<VudovaView>(*model_, std::move(defaults), [this] { delegate_->requestTermination(); });
    editor_->installEventFilter(this);
}

// The windows go before the members are destroyed, as the editor refers to the model. Deleting a
// null welcome window does nothing.
MorvaneApp::~MorvaneApp()
{
    delete welcome_;
    editor_.reset();
}

void MorvaneApp::setWelcomeContent(WelcomeContent content)
{
    welcomeContent_ = std::move(content);
}

// A hidden window counts as none, which is what the test for the last window relies on.
QWidget* MorvaneApp::window(WindowID id) const
{
    QWidget* window = id == WindowID::welcome ? welcome_.data() : editor_.get();
    return window && window->isVisible() ? window : nullptr;
}

bool MorvaneApp::hasShownWindow() const
{
    return window(WindowID::welcome) || window(WindowID::editor);
}

void MorvaneApp::openWindow(WindowID id)
{
    if (id == WindowID::welcome && !welcome_) {
        // Without content to show, the editor opens in its place.
        if (!welcomeContent_) {
            openWindow(WindowID::editor);
            return;
        }
        auto* welcome = new QWidget;
        welcome->setObjectName(windowName(WindowID::welcome));
        welcome->setWindowTitle(QStringLiteral("Welcome to Kestrava"));
        // Closing deletes the window and nulls the guarded pointer, so the next request builds a
        // new one.
        welcome->setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(welcome);
        layout->setContentsMargins(0, 0, 0, 0);
        // Ties the window to its content's size, so it also follows when the content changes.
        layout->setSizeConstraint(QLayout::SetFixedSize);
        // Ownership passes from the unique pointer to the window through its layout.
        layout->addWidget(welcomeContent_(*this, launch_.showsSetup).release());
        welcome->installEventFilter(this);
        welcome->adjustSize();
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = welcome->frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            welcome->move(frame.topLeft());
        }
        welcome_ = welcome;
    }
    QWidget* target = id == WindowID::welcome ? welcome_.data() : editor_.get();
    target->show();
    target->raise();
    target->activateWindow();
}

void MorvaneApp::dismissWindow(WindowID id)
{
    if (id == WindowID::editor) {
        // Hiding sends no close event, so this never leads to the quit question.
        editor_->hide();
        return;
    }
    if (welcome_) {
        // With the filter still on, closing the only shown window would be turned into a request
        // to quit.
        welcome_->removeEventFilter(this);
        welcome_->close();
    }
}

void MorvaneApp::activate()
{
    // The editor comes first when both windows show.
    for (WindowID id : {WindowID::editor, WindowID::welcome})
        if (QWidget* shown = window(id)) {
            shown->raise();
            shown->activateWindow();
            return;
        }
}

void MorvaneApp::launchWindows()
{
    // A window is opened before the delegate is told that launching has finished.
    openWindow(launch_.showsChooser ? WindowID::welcome : WindowID::editor);
    delegate_->finishLaunching();
}

void MorvaneApp::open(const QUrl& url)
{
    // A refused file changes no project; the reason goes to the welcome window if it shows, else
    // to the editor.
    if (const std::optional<QString> refusal = openRefusal(url)) {
        // Said on standard error too, for the desktop's log.
        std::fprintf(stderr, "kestrava: %s\n", refusal->toUtf8().constData());
        if (QWidget* welcome = window(WindowID::welcome)) {
            Alert::open(welcome, QStringLiteral("Project unavailable"), *refusal,
                {{QStringLiteral("OK"), QMessageBox::AcceptRole, {}, true}});
            return;
        }
        openWindow(WindowID::editor);
        model_->setFileError(*refusal);
        return;
    }
    if (window(WindowID::welcome)) {
        openFromWelcome(url);
        return;
    }
    openWindow(WindowID::editor);
    model_->openProject(url);
}

// Gives the first reason that applies, or nothing when the file may be opened: no local path, then
// the wrong suffix, then a locked model.
std::optional<QString> MorvaneApp::openRefusal(const QUrl& url) const
{
    const std::optional<QString> path = LocalPath::ofUrl(url);
    if (!path)
        return FileError(FileError::Kind::unnamedPath).sentence();
    const QString name = u"\u201C"_s + QFileInfo(*path).fileName() + u"\u201D"_s;
    // Lower-cased first, so "Demo.KESTRAVA" passes.
    if (QFileInfo(*path).suffix().toLower() != u"kestrava")
        return name + u" wasn\u2019t opened: only Kestrava projects (.kestrava) open here."_s;
    if (model_->scriptLocked())
        return name + u" wasn\u2019t opened because other work is in progress. Open it again when that work is done."_s;
    return std::nullopt;
}

void MorvaneApp::finishWelcome(const ProjectSetup& setup)
{
    // complete() clears this flag at the end, so a second call changes nothing.
    if (!launch_.showsChooser)
        return;
    const std::optional<DemoScript> project = setup.project();
    // The flags stay set, so setup can be finished later.
    if (!project)
        return;
    const bool website = setup.source == ProjectSetup::Source::website;
    model_->prepareFirstProject(*project, website ? setup.scenario.trimmed() : sampleScenario);
    model_->setStartAutomatically(setup.automatic);
    model_->setLaunchMusic(setup.automatic ? setup.music : std::nullopt);
    FilmChoice film = setup.film;
    // Without the automatic start the frame provider is dropped, and a chosen template goes into
    // the settings as a film style right away.
    if (!setup.automatic) {
        film.frameProvider = std::nullopt;
        if (film.filmTemplate)
            model_->editSettings(
                [&](VudovaSettings& settings) { settings.film = FilmStyle::madeFor(*film.filmTemplate); });
    }
    model_->setLaunchFilm(film);
    launch_.complete();
}

void MorvaneApp::openFromWelcome(const QUrl& url)
{
    if (QFileInfo(url.path()).suffix().toLower() != u"kestrava")
        return;
    model_->openProject(url);
    // The flags are cleared before the windows change, so the welcome step no longer counts as
    // pending.
    launch_.complete();
    // The editor opens before the other window goes, so one is always shown.
    openWindow(WindowID::editor);
    dismissWindow(WindowID::welcome);
}

bool MorvaneApp::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Close || !watched->isWidgetType())
        return false;
    // Closing one of two windows closes it; closing the last one asks the delegate to quit, which may ask first.
    const bool last = !(watched == editor_.get() ? window(WindowID::welcome) : window(WindowID::editor));
    // With the other window still visible, the close goes ahead as usual.
    if (!last)
        return false;
    // Ignoring the event and returning true keeps the window open while the user is asked.
    event->ignore();
    delegate_->requestTermination();
    return true;
}

} // namespace kestrava
