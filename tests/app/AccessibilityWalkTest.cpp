// The program's windows and sheets as a screen reader finds them: every control named, in the role its view
// gives it, and the controls made for the keyboard taking focus. Runs the whole program in this process (the
// windows road, in an isolated session) and the test cases inside its event loop.

#include "app/WindowsRoad.h"
#include "editor/VudovaModel.h"
#include "shell/MorvaneApp.h"
#include "shell/VudovaView.h"
#include "snapshot/WindowSnapshot.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QQuickWidget>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <set>

using namespace kestrava;

namespace {

MorvaneApp* running = nullptr;

// Runs snapshot lines as a script would, waiting for each to finish.
void perform(const QString& line)
{
    bool done = false;
    CommandSetting setting;
    setting.print = [](const QString&) {};
    const auto task = [](QString line, VudovaModel* model, CommandSetting setting, bool* done) -> QCoro::Task<void> {
        co_await WindowSnapshot::perform(line, *model, setting);
        *done = true;
    }(line, &running->editor().model(), setting, &done);
    QElapsedTimer timer;
    timer.start();
    while (!done && timer.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(done) << line.toStdString();
}

void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

bool interactive(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::EditableText:
    case QAccessible::List:
    case QAccessible::PageTab:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::Link:
        return true;
    default:
        return false;
    }
}

// A control as the report names it: its class, its name, and the nearest named control or window around it.
QString describe(QAccessibleInterface* control)
{
    QString around;
    for (QAccessibleInterface* up = control->parent(); up && around.isEmpty(); up = up->parent())
        around = up->text(QAccessible::Name);
    const QObject* object = control->object();
    const QString kind = object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("?");
    const QString name = control->text(QAccessible::Name);
    return kind + (name.isEmpty() ? QString() : QStringLiteral(" \"") + name + u'"') + QStringLiteral(" in \"") + around
        + u'"';
}

struct Control {
    QAccessible::Role role = QAccessible::NoRole;
    bool focusable = false;
};

// What one state of the windows shows: every named control, and the faults found.
struct Walk {
    std::multimap<QString, Control> named;
    std::set<QString> faults;
};

void visit(QAccessibleInterface* node, Walk& walk)
{
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        if (!child || child->state().invisible)
            continue;
        auto* widget = qobject_cast<QWidget*>(child->object());
        if (widget && !widget->isVisible())
            continue;
        const QString name = child->text(QAccessible::Name).trimmed();
        const bool focusable = child->state().focusable || (widget && widget->focusPolicy() != Qt::NoFocus);
        if (!name.isEmpty())
            walk.named.emplace(name, Control{child->role(), focusable});
        if (interactive(child->role()) && name.isEmpty())
            walk.faults.insert(QStringLiteral("no name: ") + describe(child));
        // A named view of the kit's own drawing that a screen reader only finds as a plain element.
        if (child->role() == QAccessible::Client && !name.isEmpty() && widget
            && QByteArray(widget->metaObject()->className()).startsWith("kestrava::"))
            walk.faults.insert(
                QStringLiteral("plain element: ") + QString::fromLatin1(widget->metaObject()->className()));
        // The page on the stage is the browser engine's own.
        if (!qobject_cast<QQuickWidget*>(widget))
            visit(child, walk);
    }
}

Walk walkWindows()
{
    settle();
    Walk walk;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        if (QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window))
            visit(root, walk);
    }
    return walk;
}

// Controls a state must show: name, role and whether the keyboard reaches it.
struct Expected {
    const char* name;
    QAccessible::Role role;
    bool focusable;
};

// Faults known and left as they are, each with its reason.
const std::map<QString, const char*> knownFaults = {
    {"plain element: kestrava::MotionPanel", "a side panel: the named group around its controls"},
    {"plain element: kestrava::MusicPanel", "a side panel: the named group around its controls"},
    {"plain element: kestrava::VoiceSettings", "a popover's content: the named group around its controls"},
    {"plain element: kestrava::WalkthroughDesk", "the desk window's content: the named group around its controls"},
    {"plain element: kestrava::WalkthroughSidebar", "the review column: the named group around its controls"},
    {"plain element: kestrava::Segmented", "the group around its segments, which are the controls"},
    {"plain element: kestrava::ExportPreview", "a picture of the movie, read by its name"},
    {"plain element: kestrava::StepBlock",
        "timeline items: reached from the keyboard through the scene list and inspector"},
    {"plain element: kestrava::SceneGrip",
        "timeline items: reached from the keyboard through the scene list and inspector"},
    {"plain element: kestrava::VoiceLine", "timeline items: reached from the keyboard through the scene inspector"},
    {"plain element: kestrava::CaptionPill", "timeline items: reached from the keyboard through the scene inspector"},
    {"plain element: kestrava::ZoomRegionBar", "timeline items: reached from the keyboard through the style inspector"},
};

void check(const char* state, const std::vector<Expected>& expected)
{
    SCOPED_TRACE(state);
    const Walk walk = walkWindows();
    for (const QString& fault : walk.faults)
        EXPECT_TRUE(knownFaults.count(fault)) << fault.toStdString();
    for (const Expected& e : expected) {
        const auto [first, last] = walk.named.equal_range(QString::fromUtf8(e.name));
        bool found = false;
        for (auto it = first; it != last && !found; ++it)
            found = it->second.role == e.role && it->second.focusable == e.focusable;
        EXPECT_TRUE(found) << e.name << (first == last ? ": not shown" : ": another role or focus");
    }
}

} // namespace

// Presses the shown control of that name, as a screen reader does.
void press(const QString& name)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        for (QWidget* widget : window->findChildren<QWidget*>())
            if (widget->isVisible() && widget->accessibleName() == name) {
                QAccessibleInterface* control = QAccessible::queryAccessibleInterface(widget);
                ASSERT_TRUE(control && control->actionInterface()) << name.toStdString();
                control->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                settle();
                return;
            }
    FAIL() << "no " << name.toStdString();
}

// Waits until `done`, giving the windows their events meanwhile.
void until(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 30000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

using R = QAccessible::Role;

TEST(AccessibilityWalk, EveryWindowAndSheet)
{
    check("welcome",
        {{"Website address", R::EditableText, true}, {"Product launch", R::CheckBox, true},
            {"Open project…", R::Button, true}, {"Jump to a step in the sample", R::Button, true},
            {"Sample position", R::Slider, true}, {"Play with voiceover", R::Button, true}});

    press(QStringLiteral("Open in editor"));
    until([] { return running->editor().isVisible(); });
    VudovaModel& model = running->editor().model();
    ASSERT_FALSE(model.script().steps.empty()) << "the sample project is open";
    check("editor",
        {{"Record", R::Button, true}, {"Export", R::Button, true}, {"Play", R::Button, true}, {"Undo", R::Button, true},
            {"Add a scene", R::Button, true}, {"Timeline zoom", R::Slider, true}, {"Effects", R::Button, true},
            {"Voice settings", R::Button, true}});

    model.setShowMotion(true);
    check("motion panel",
        {{"Close motion", R::Button, true}, {"Template collection", R::Button, true}, {"Orbit", R::Button, true}});
    model.setShowMotion(false);
    model.setShowMusic(true);
    check("music panel",
        {{"Close music", R::Button, true}, {"Music style", R::Button, true},
            {"Import music from a file", R::Button, true}});
    model.setShowMusic(false);
    model.setShowEffects(true);
    check("effects panel", {{"Close effects", R::Button, true}, {"Spotlight", R::Button, true}});
    model.setShowEffects(false);
    model.setInspectorOpen(true);
    check("style inspector",
        {{"Close style inspector", R::Button, true}, {"Padding", R::Slider, true}, {"Show cursor", R::CheckBox, true}});
    model.setInspectorOpen(false);
    model.selectStep(model.script().steps.front().id);
    model.setShowSceneInspector(true);
    check("scene inspector",
        {{"Close editor", R::Button, true}, {"Caption", R::EditableText, true}, {"Voiceover", R::EditableText, true},
            {"Delete scene", R::Button, true}});
    model.setShowSceneInspector(false);

    model.setShowVoiceSettings(true);
    until([] { return QApplication::activePopupWidget() != nullptr; });
    check("voice settings", {{"ElevenLabs API key", R::EditableText, true}, {"Save", R::Button, true}});
    model.setShowVoiceSettings(false);
    perform(QStringLiteral("wait 0.5"));

    model.setShowNewVideo(true);
    perform(QStringLiteral("wait 0.7"));
    check("new video sheet",
        {{"Website address", R::EditableText, true}, {"Create local video", R::Button, true},
            {"Close", R::Button, true}});
    model.setShowNewVideo(false);
    model.setShowExport(true);
    perform(QStringLiteral("wait 0.7"));
    check("export sheet",
        {{"Export MP4", R::Button, true}, {"Close export", R::Button, true}, {"1080p", R::CheckBox, true},
            {"Add Kestrava watermark", R::CheckBox, true}});
    model.setShowExport(false);
    model.setShowAccount(true);
    perform(QStringLiteral("wait 0.7"));
    check("account sheet", {{"Sign in or create account", R::Button, true}, {"Done", R::Button, true}});
    model.setShowAccount(false);
    perform(QStringLiteral("wait 0.7"));

    perform(QStringLiteral("walk vudova://sample"));
    perform(QStringLiteral("openWalk"));
    check("walkthrough desk", {{"Start recording", R::Button, true}, {"Cancel", R::Button, true}});
    perform(QStringLiteral("startWalk"));
    perform(QStringLiteral("point 300 200"));
    perform(QStringLiteral("wait 0.5"));
    perform(QStringLiteral("endWalk"));
    perform(QStringLiteral("wait 0.5"));
    check("walkthrough review",
        {{"Product name", R::EditableText, true}, {"What did you just show?", R::EditableText, true},
            {"New take", R::Button, true}, {"Keep local", R::Button, true}});
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Chromium refuses to start its sandbox as root; users never run as root.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    ::testing::InitGoogleTest(&argc, argv);
    int result = 0;
    const int status = WindowsRoad::run(argc, argv, [&result](MorvaneApp& app) {
        running = &app;
        QTimer::singleShot(0, &app, [&result] {
            result = RUN_ALL_TESTS();
            QApplication::exit(0);
        });
    });
    return result != 0 ? result : status;
}
