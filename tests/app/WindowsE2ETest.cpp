#include "model/ProjectFile.h"
#include "model/SampleProject.h"
#include "support/FakeUser.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QThread>

#include <gtest/gtest.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

using namespace kestrava;

namespace {

// A top-level window on the display, as the X server knows it.
struct ShownWindow {
    uint32_t id = 0;
    uint32_t pid = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The mapped top-level windows titled `title`, on a connection of the test's own.
std::vector<ShownWindow> windowsTitled(const QByteArray& title)
{
    std::vector<ShownWindow> found;
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> c(xcb_connect(nullptr, nullptr), &xcb_disconnect);
    if (xcb_connection_has_error(c.get()))
        return found;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c.get())).data->root;
    const auto atom = [&](const char* name) {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
            xcb_intern_atom_reply(c.get(), xcb_intern_atom(c.get(), 0, uint16_t(strlen(name)), name), nullptr), &free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    };
    const xcb_atom_t netName = atom("_NET_WM_NAME");
    const xcb_atom_t netPid = atom("_NET_WM_PID");
    const auto property = [&](xcb_window_t window, xcb_atom_t name) {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
            xcb_get_property_reply(
                c.get(), xcb_get_property(c.get(), 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr),
            &free);
        return reply ? QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                   xcb_get_property_value_length(reply.get()))
                     : QByteArray();
    };
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> tree(
        xcb_query_tree_reply(c.get(), xcb_query_tree(c.get(), root), nullptr), &free);
    if (!tree)
        return found;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> attributes(
            xcb_get_window_attributes_reply(c.get(), xcb_get_window_attributes(c.get(), children[i]), nullptr), &free);
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE || property(children[i], netName) != title)
            continue;
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> geometry(
            xcb_get_geometry_reply(c.get(), xcb_get_geometry(c.get(), children[i]), nullptr), &free);
        const QByteArray pid = property(children[i], netPid);
        ShownWindow shown;
        shown.id = children[i];
        if (pid.size() == 4)
            memcpy(&shown.pid, pid.constData(), 4);
        if (geometry) {
            shown.x = geometry->x;
            shown.y = geometry->y;
            shown.width = geometry->width;
            shown.height = geometry->height;
        }
        found.push_back(shown);
    }
    return found;
}

// Where the stage's canvas box ends on the right, on row `y` of the editor window: the first point, going left from
// the stage column's own colour on its trailing side, that is not that colour (the box's shadow or the box).
std::optional<int> stageBoxEnd(xcb_connection_t* c, const ShownWindow& window, int y)
{
    std::unique_ptr<xcb_get_image_reply_t, decltype(&free)> image(
        xcb_get_image_reply(c,
            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window.id, 0, int16_t(y), uint16_t(window.width), 1, ~0u),
            nullptr),
        &free);
    if (!image || xcb_get_image_data_length(image.get()) < window.width * 4)
        return std::nullopt;
    // Blue, green, red and a pad byte per point; the stage column's colour in the light appearance is #dbdee6.
    const uint8_t* row = xcb_get_image_data(image.get());
    const auto column = [&](int x) {
        const uint8_t* point = row + x * 4;
        return std::abs(point[2] - 0xdb) + std::abs(point[1] - 0xde) + std::abs(point[0] - 0xe6) <= 6;
    };
    int x = window.width - 1;
    while (x >= 0 && !column(x))
        --x;
    while (x >= 0 && column(x))
        --x;
    return x >= 0 ? std::optional(x) : std::nullopt;
}

bool eventually(const std::function<bool()>& condition, int seconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > seconds * 1000)
            return false;
        QThread::msleep(100);
    }
    return true;
}

// The program on the test's display and session bus, with settings, cache and temporary folders of its own and
// stored choices in use, as a user runs it.
class WindowsE2ETest : public ::testing::Test {
protected:
    WindowsE2ETest()
    {
        environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("KESTRAVA_ISOLATED"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        for (const char* folder : {"config", "cache", "tmp"})
            QDir(dir.path()).mkpath(QString::fromUtf8(folder));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.file(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), dir.file(QStringLiteral("cache")));
        environment.insert(QStringLiteral("TMPDIR"), dir.file(QStringLiteral("tmp")));
    }

    ~WindowsE2ETest() override
    {
        for (QProcess* process : {&first, &other})
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished();
            }
    }

    void start(QProcess& process, const QStringList& arguments,
        QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel)
    {
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(channels);
        process.start(qEnvironmentVariable("KESTRAVA_PROGRAM"), arguments);
        ASSERT_TRUE(process.waitForStarted());
    }

    std::optional<ShownWindow> editorOf(qint64 pid) const
    {
        for (const ShownWindow& window : windowsTitled("Kestrava"))
            if (window.pid == pid)
                return window;
        return std::nullopt;
    }

    // Choices a returning user has made: the first start is done and the chooser is off.
    void returning() const
    {
        QSettings settings(dir.file(QStringLiteral("config/Kestrava/Kestrava.conf")), QSettings::IniFormat);
        settings.setValue(QStringLiteral("onboarding.completed.v2"), true);
        settings.setValue(QStringLiteral("projects.showChooserOnLaunch"), false);
    }

    QStringList recentDocuments() const
    {
        QSettings settings(dir.file(QStringLiteral("config/Kestrava/Kestrava.conf")), QSettings::IniFormat);
        return settings.value(QStringLiteral("documents.recent")).toStringList();
    }

    test::TempDir dir;
    QProcessEnvironment environment;
    QProcess first;
    QProcess other; // a start at the same instant
};

} // namespace

TEST_F(WindowsE2ETest, TheFirstStartOpensTheWelcomeWindowAlone)
{
    start(first, {});
    const auto welcome = [&]() -> std::optional<ShownWindow> {
        for (const ShownWindow& window : windowsTitled("Welcome to Kestrava"))
            if (window.pid == first.processId())
                return window;
        return std::nullopt;
    };
    ASSERT_TRUE(eventually([&] { return welcome().has_value(); }, 120)) << "no welcome window";
    EXPECT_EQ(welcome()->width, 979);
    EXPECT_EQ(welcome()->height, 640);
    EXPECT_FALSE(editorOf(first.processId())) << "the editor waits for a choice";
}

TEST_F(WindowsE2ETest, OpensTheEditorTakesASecondStartsFileAndEndsCleanlyOnSigterm)
{
    returning();
    start(first, {});
    ASSERT_TRUE(eventually([&] { return editorOf(first.processId()).has_value(); }, 120)) << "no editor window";
    const ShownWindow editor = *editorOf(first.processId());
    EXPECT_EQ(editor.width, 1440);
    EXPECT_EQ(editor.height, 900);

    const QString project = dir.file(QStringLiteral("Handed Over.kestrava"));
    ProjectFile file;
    file.script = SampleProject::script();
    file.writeBlocking(project);
    QProcess second;
    start(second, {project});
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(eventually([&] { return recentDocuments().join(QLatin1Char('\n')).contains(project); }, 60))
        << "the running program did not open the file";
    EXPECT_EQ(windowsTitled("Kestrava").size(), 1u) << "the second start left a window";

    // The running program's scratch folder, with a file in it.
    const QString scratch = dir.file(QStringLiteral("cache/kestrava/morvane-%1").arg(first.processId()));
    ASSERT_TRUE(QDir().mkpath(scratch));
    QFile::setPermissions(scratch, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile media(scratch + QStringLiteral("/take.mov"));
    ASSERT_TRUE(media.open(QIODevice::WriteOnly));
    media.close();

    ::kill(pid_t(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(60000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(scratch));
}

// With the desktop's animations off, opening a side panel moves and shrinks the stage's box to its new place at once:
// watched on the display from the click on, the box's end takes no place between the old one and the new one.
TEST_F(WindowsE2ETest, WithTheDesktopsAnimationsOffTheStageBoxLandsAtOnceWhenAPanelOpens)
{
    returning();
    QFile desktop(dir.file(QStringLiteral("config/glib-2.0/settings/keyfile")));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(desktop).path()) && desktop.open(QIODevice::WriteOnly));
    desktop.write("[org/gnome/desktop/interface]\nenable-animations=false\n");
    desktop.close();
    environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("keyfile"));
    start(first, {});
    ASSERT_TRUE(eventually([&] { return editorOf(first.processId()).has_value(); }, 120)) << "no editor window";
    const ShownWindow editor = *editorOf(first.processId());
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> c(xcb_connect(nullptr, nullptr), &xcb_disconnect);
    ASSERT_FALSE(xcb_connection_has_error(c.get()));
    const int row = 350;
    const auto end = [&] { return stageBoxEnd(c.get(), editor, row); };
    // The box in its place beside the tool rail, the same on two looks in a row.
    std::optional<int> before;
    ASSERT_TRUE(eventually(
        [&] {
            const std::optional<int> now = end();
            const bool settled = now && now == before && *now > 1000;
            before = now;
            return settled;
        },
        60))
        << "no stage box on row " << row;

    // The tool rail's Style button, as the editor lays it out at its first size.
    test::FakeUser user;
    user.movePointer(editor.x + 1404, editor.y + 222);
    user.button(1, true);
    user.button(1, false);
    std::vector<int> ends{*before};
    QElapsedTimer still;
    still.start();
    QElapsedTimer watched;
    watched.start();
    // Sampled far faster than frames are drawn, until the box has stood still for longer than a panel's move.
    while ((ends.size() < 2 || still.elapsed() < 1000) && watched.elapsed() < 20000) {
        const std::optional<int> now = end();
        if (now && *now != ends.back()) {
            ends.push_back(*now);
            still.restart();
        }
    }
    ASSERT_GE(ends.size(), 2u) << "the style inspector did not open";
    EXPECT_EQ(ends.size(), 2u) << "the box passed through " << ends.size() - 2 << " places on its way";
    EXPECT_LT(ends.back(), *before) << "the box narrowed for the panel";
}

// The desktop starts the program once per chosen file. One start runs the windows and opens its file; the
// other hands its file over while that open is still in progress, and the window names it. Long scenarios
// keep each open in progress well past the hand-over.
TEST_F(WindowsE2ETest, TwoFilesStartedAtOnceOpenOneAndNameTheOther)
{
    returning();
    const QString projects[]
        = {dir.file(QStringLiteral("First.kestrava")), dir.file(QStringLiteral("Second.kestrava"))};
    for (const QString& project : projects) {
        ProjectFile file;
        file.script = SampleProject::script();
        file.scenario = QStringLiteral("Open the dashboard and show the revenue chart. ").repeated(600'000);
        file.writeBlocking(project);
    }
    start(first, {projects[0]}, QProcess::SeparateChannels);
    start(other, {projects[1]}, QProcess::SeparateChannels);
    ASSERT_TRUE(eventually([&] { return first.waitForFinished(50) || other.waitForFinished(50); }, 60))
        << "neither start handed its file over";
    const bool firstRuns = first.state() == QProcess::Running;
    QProcess& running = firstRuns ? first : other;
    QProcess& ended = firstRuns ? other : first;
    const QString& own = projects[firstRuns ? 0 : 1];
    const QString& handed = projects[firstRuns ? 1 : 0];
    EXPECT_EQ(ended.exitCode(), 0);
    ASSERT_TRUE(eventually([&] { return recentDocuments().contains(own); }, 120)) << "the running start's own file";

    const QString refusal = QString::fromUtf8("kestrava: “") + QFileInfo(handed).fileName()
        + QString::fromUtf8("” wasn’t opened because other work is in progress. Open it again when that work is done.");
    QByteArray said;
    EXPECT_TRUE(eventually(
        [&] {
            running.waitForReadyRead(100);
            said += running.readAllStandardError();
            return said.contains(refusal.toUtf8());
        },
        60))
        << said.toStdString();
    EXPECT_FALSE(recentDocuments().contains(handed));
    EXPECT_TRUE(eventually(
        [&] {
            for (const ShownWindow& window : windowsTitled("Project unavailable"))
                if (window.pid == running.processId())
                    return true;
            return false;
        },
        30))
        << "the editor's alert names the file";
}
