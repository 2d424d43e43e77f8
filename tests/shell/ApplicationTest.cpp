#include "editor/ModelFixture.h"
#include "model/ProjectFile.h"
#include "model/ProjectSetup.h"
#include "model/SampleProject.h"
#include "shell/AppDelegate.h"
#include "shell/MorvaneApp.h"
#include "shell/VudovaView.h"
#include "support/ModelSeam.h"
#include "support/TempDir.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

const QString samplePrompt = QStringLiteral(
    "Open the dashboard, click New Project, type 'Q4 Launch', click Create project, then zoom into the revenue chart.");

// The application on a browserless model, its windows off screen, stored choices in a file of the test's own.
class ApplicationTest : public ::testing::Test {
protected:
    explicit ApplicationTest(bool completed = false, bool chooser = true)
    {
        const UserDefaults store(dir.file(QStringLiteral("settings.ini")), UserDefaults::Access::readWrite);
        if (completed)
            store.setBoolean(FirstLaunch::completedKey, true);
        store.setBoolean(FirstLaunch::chooserKey, chooser);
        app = std::make_unique<MorvaneApp>(
            std::move(fixture.model), FirstLaunch(store, {QStringLiteral("kestrava")}), store);
    }

    void withWelcome()
    {
        app->setWelcomeContent([](MorvaneApp&, bool firstLaunch) {
            auto label = std::make_unique<QLabel>(firstLaunch ? QStringLiteral("setup") : QStringLiteral("chooser"));
            label->setFixedSize(600, 400);
            return label;
        });
    }

    VudovaModel& model() const { return app->model(); }
    bool shown(WindowID id) const { return app->window(id) != nullptr; }

    test::TempDir dir;
    test::ModelFixture fixture;
    std::unique_ptr<MorvaneApp> app;
};

// A project that has been edited in the shown editor.
class QuitTest : public ApplicationTest {
protected:
    QuitTest()
        : ApplicationTest(true, false)
    {
        // The quit question is not asked in test runs; these tests are the user's runs.
        qputenv("KESTRAVA_ISOLATED", "0");
        app->launchWindows();
        model().duplicateStep(model().script().steps.front().id);
    }
    ~QuitTest() override { qputenv("KESTRAVA_ISOLATED", "1"); }

    QMessageBox& ask()
    {
        app->delegate().requestTermination();
        QMessageBox* prompt = app->delegate().prompt();
        EXPECT_NE(prompt, nullptr);
        return *prompt;
    }

    static void choose(QMessageBox& prompt, const QString& text)
    {
        for (QAbstractButton* button : prompt.buttons())
            if (button->text() == text) {
                button->click();
                return;
            }
        ADD_FAILURE() << "no button " << text.toStdString();
    }

    // Runs `act` in the event loop, then the loop until the program leaves it or for `ms` milliseconds.
    static bool quitsAfter(const std::function<void()>& act, int ms = 300)
    {
        bool left = true;
        QTimer start;
        start.setSingleShot(true);
        QObject::connect(&start, &QTimer::timeout, act);
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, [&left] {
            left = false;
            QCoreApplication::exit(1);
        });
        start.start(0);
        limit.start(ms);
        QCoreApplication::exec();
        return left;
    }

    // A quit waits at most three seconds for the model's work to end; the rest is room for a loaded machine.
    static constexpr int quitLimit = 10000;

    static bool quitsOn(QMessageBox& prompt, const QString& text, int ms = 300)
    {
        return quitsAfter([&prompt, text] { choose(prompt, text); }, ms);
    }
};

} // namespace

TEST_F(ApplicationTest, TheWelcomeWindowOpensFirstWhileTheChooserIsPendingAndTheEditorWithoutIt)
{
    withWelcome();
    app->launchWindows();
    EXPECT_TRUE(shown(WindowID::welcome));
    EXPECT_FALSE(shown(WindowID::editor));
    EXPECT_EQ(app->window(WindowID::welcome)->windowTitle(), QStringLiteral("Welcome to Kestrava"));
    EXPECT_EQ(app->window(WindowID::welcome)->findChild<QLabel*>()->text(), QStringLiteral("setup"));
    EXPECT_FALSE(model().didStartEditing()) << "the editor starts the model when it shows";

    app->openWindow(WindowID::welcome);
    EXPECT_EQ(app->window(WindowID::welcome)->findChildren<QLabel*>().size(), 1)
        << "one welcome window, brought forward";
    app->dismissWindow(WindowID::welcome);
    QCoreApplication::processEvents();
    app->delegate().launchCheck();
    EXPECT_TRUE(shown(WindowID::welcome)) << "the launch check opens the chooser while it is pending";

    app->finishWelcome(ProjectSetup{});
    app->dismissWindow(WindowID::welcome);
    QCoreApplication::processEvents();
    app->delegate().launchCheck();
    EXPECT_TRUE(shown(WindowID::editor)) << "and the editor once it is done";
    EXPECT_TRUE(model().didStartEditing());
}

TEST_F(ApplicationTest, WithoutWelcomeContentTheEditorOpensInItsPlace)
{
    app->launchWindows();
    EXPECT_TRUE(shown(WindowID::editor));
    EXPECT_FALSE(shown(WindowID::welcome));
    EXPECT_EQ(app->window(WindowID::editor)->size(), QSize(1440, 900));
}

TEST_F(ApplicationTest, TheWelcomeSetupIsInstalledOncePerLaunch)
{
    ProjectSetup sample;
    sample.film.filmTemplate = FilmTemplate::rush;
    sample.film.frameProvider = PlannerSource::openAI;
    app->finishWelcome(sample);
    EXPECT_EQ(model().prompt(), samplePrompt);
    EXPECT_FALSE(model().startAutomatically());
    EXPECT_EQ(model().launchFilm().frameProvider, std::nullopt) << "frames go nowhere without an automatic start";
    ASSERT_TRUE(model().settings().film.has_value());
    EXPECT_EQ(*model().settings().film, FilmStyle::madeFor(FilmTemplate::rush));
    EXPECT_TRUE(model().history().undoName().isEmpty()) << "no undo step";
    EXPECT_FALSE(app->launch().showsChooser);
    EXPECT_EQ(app->launch().defaults.boolean(FirstLaunch::completedKey), true);

    ProjectSetup website;
    website.source = ProjectSetup::Source::website;
    website.address = QStringLiteral("example.com");
    website.scenario = QStringLiteral("  Show pricing\n");
    website.automatic = true;
    app->finishWelcome(website);
    EXPECT_EQ(model().prompt(), samplePrompt) << "a second finish changes nothing";
    EXPECT_FALSE(model().startAutomatically());
}

TEST_F(ApplicationTest, AWebsiteSetupWithoutAnAddressChangesNothing)
{
    ProjectSetup website;
    website.source = ProjectSetup::Source::website;
    website.address = QStringLiteral("not an address");
    const QString before = model().prompt();
    app->finishWelcome(website);
    EXPECT_EQ(model().prompt(), before);
    EXPECT_TRUE(app->launch().showsChooser);
}

TEST_F(ApplicationTest, AProjectFileOpenedOverTheWelcomeWindowReplacesItWithTheEditor)
{
    withWelcome();
    app->launchWindows();
    app->open(QUrl::fromLocalFile(dir.file(QStringLiteral("notes.txt"))));
    EXPECT_TRUE(shown(WindowID::welcome)) << "other files are not opened";
    EXPECT_TRUE(app->launch().showsChooser);
    auto* alert = app->window(WindowID::welcome)->findChild<QMessageBox*>();
    ASSERT_NE(alert, nullptr) << "a file that is not opened is named";
    EXPECT_EQ(alert->informativeText(),
        QString::fromUtf8("“notes.txt” wasn’t opened: only Kestrava projects (.kestrava) open here."));
    alert->accept();

    // The extension is compared lower-cased.
    const QString project = dir.file(QStringLiteral("Launch.KESTRAVA"));
    ProjectFile file;
    file.script = SampleProject::script();
    file.writeBlocking(project);
    app->open(QUrl::fromLocalFile(project));
    EXPECT_TRUE(QTest::qWaitFor([&] { return model().fileURL() == QUrl::fromLocalFile(project); }, 20000))
        << "the project did not open";
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown(WindowID::editor));
    EXPECT_FALSE(shown(WindowID::welcome));
    EXPECT_FALSE(app->launch().showsChooser);
}

// The editor shown, as for a returning user.
class HandOverTest : public ApplicationTest {
protected:
    HandOverTest()
        : ApplicationTest(true, false)
    {
        app->launchWindows();
    }

    // What the editor's alert says about `url` once it is handed over.
    std::optional<QString> refusalOf(const QUrl& url)
    {
        seam(model()).setFileError(std::nullopt);
        app->open(url);
        return model().fileError();
    }
};

// A file handed over that cannot be opened now is named in the alert with the reason, so that it can be
// opened again; nothing is opened in its place.
TEST_F(HandOverTest, AFileThatIsNotOpenedIsNamedWithTheReason)
{
    const QString project = dir.file(QStringLiteral("Second.kestrava"));
    ProjectFile file;
    file.script = SampleProject::script();
    file.writeBlocking(project);
    const std::optional<QUrl> before = model().fileURL();

    seam(model()).setFileStatus(QStringLiteral("Opening project…"));
    EXPECT_EQ(refusalOf(QUrl::fromLocalFile(project)),
        QString::fromUtf8("“Second.kestrava” wasn’t opened because other work is in progress. Open it again when "
                          "that work is done."));
    seam(model()).setFileStatus(std::nullopt);
    EXPECT_EQ(refusalOf(QUrl::fromLocalFile(dir.file(QStringLiteral("notes.txt")))),
        QString::fromUtf8("“notes.txt” wasn’t opened: only Kestrava projects (.kestrava) open here."));
    const QString unnamed = QString::fromUtf8(
        "The file’s path holds characters that can’t be read. Rename its folder or file and try again.");
    EXPECT_EQ(refusalOf(QUrl(QStringLiteral("file:///tmp/nonutf8-%FF%FE/Second.kestrava"))), unnamed);
    EXPECT_EQ(refusalOf(QUrl::fromLocalFile(QStringLiteral("/tmp/nonutf8-\uFFFD\uFFFD/Second.kestrava"))), unnamed);
    QCoreApplication::processEvents();
    EXPECT_EQ(model().fileURL(), before);

    EXPECT_EQ(refusalOf(QUrl::fromLocalFile(project)), std::nullopt);
    EXPECT_TRUE(QTest::qWaitFor([&] { return model().fileURL() == QUrl::fromLocalFile(project); }, 20000));
}

TEST_F(QuitTest, CancelKeepsTheEditorAndAFailedSaveKeepsTheProgramRunning)
{
    QMessageBox& prompt = ask();
    EXPECT_EQ(prompt.text(), QString::fromUtf8("Save changes to “") + model().title() + QString::fromUtf8("”?"));
    app->delegate().requestTermination();
    EXPECT_EQ(app->delegate().prompt(), &prompt) << "asking again while the question shows changes nothing";
    EXPECT_FALSE(quitsOn(prompt, QStringLiteral("Cancel")));
    EXPECT_TRUE(shown(WindowID::editor));

    // A never-saved project asks where to save; cancelling that keeps everything.
    EXPECT_FALSE(quitsOn(ask(), QString::fromUtf8("Save…")));
    EXPECT_EQ(fixture.dialogs->asked.size(), 1u);
    EXPECT_TRUE(shown(WindowID::editor));

    fixture.dialogs->answers.push_back(dir.file(QStringLiteral("Saved.kestrava")));
    EXPECT_TRUE(quitsOn(ask(), QString::fromUtf8("Save…"), 20000)) << "quits once the save has succeeded";
    EXPECT_TRUE(QFileInfo::exists(dir.file(QStringLiteral("Saved.kestrava"))));
}

TEST_F(QuitTest, WorkInProgressOffersOnlyTheWayBackWhileAFileOperationRuns)
{
    seam(model()).setFileStatus(QStringLiteral("Saving project…"));
    QMessageBox& busy = ask();
    EXPECT_EQ(busy.text(), QStringLiteral("Work is still in progress"));
    EXPECT_EQ(busy.buttons().size(), 1);
    EXPECT_FALSE(quitsOn(busy, QStringLiteral("Back to editor")));

    seam(model()).setFileStatus(std::nullopt);
    seam(model()).setProgressLabel(QStringLiteral("Reading website…"));
    EXPECT_TRUE(quitsOn(ask(), QStringLiteral("Quit and Discard"), quitLimit));
}

TEST_F(QuitTest, ClosingTheLastWindowAsksFirst)
{
    app->editor().close();
    ASSERT_NE(app->delegate().prompt(), nullptr);
    EXPECT_TRUE(shown(WindowID::editor)) << "the editor stays while the question is open";
    EXPECT_TRUE(quitsOn(*app->delegate().prompt(), QString::fromUtf8("Don’t Save"), quitLimit));
}
