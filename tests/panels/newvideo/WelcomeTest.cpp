/*
 * Runs the application from its welcome window into the editor, on stored settings and recent
 * files that launch() prepares. The tests type and click in the onboarding view, then check which
 * windows exist, what the model holds and which pages the engine was asked to load. The page's
 * progress does not come by itself: a test reports it by calling the engine's handler and lets
 * events run before it looks. The welcome window goes away when the editor takes over, so its
 * widgets may be used only up to that point.
 */
#include "editor/ModelFixture.h"
#include "editor/RecentDocuments.h"
#include "model/ProjectFile.h"
#include "model/SampleProject.h"
#include "panels/newvideo/OnboardingView.h"
#include "panels/newvideo/ProjectPreview.h"
#include "panels/newvideo/SampleMovie.h"
#include "panels/newvideo/VideoCreator.h"
#include "panels/stage/StageCanvas.h"
#include "shell/MorvaneApp.h"
#include "shell/VudovaView.h"
#include "shell/kit/BackdropSwatch.h"
#include "shell/kit/FormatPicker.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/Segmented.h"
#include "support/TempDir.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

// The application with the real welcome window, off screen, on a browserless model whose recent files are kept.
class WelcomeTest : public ::testing::Test {
protected:
    // Prepares the stored state first and then starts the application, which reads it while
    // starting. completed says whether an earlier run finished the welcome; recentProjects is the
    // number of files to list.
    void launch(bool completed, int recentProjects = 0)
    {
        const UserDefaults store(dir.file(QStringLiteral("settings.ini")), UserDefaults::Access::readWrite);
        store.setBoolean(FirstLaunch::completedKey, completed);
        auto model = fixture.make(false);
        const StoredChoices kept(false);
        // Stored choices outlast one launch, and one test launches several times, so the list must
        // be emptied before it is filled.
        kept.write(QStringLiteral("documents.recent"), QStringList());
        const RecentDocuments recent(kept);
        // Counts down, so Project 1 is added last and is the most recent. Each entry gets an empty
        // file, so its path exists on disk.
        for (int i = recentProjects - 1; i >= 0; --i) {
            const QString path = dir.file(QStringLiteral("Project %1.kestrava").arg(i + 1));
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            recent.add(QUrl::fromLocalFile(path));
        }
        // The model moves into the application here; from now on it is reached through model().
        // The completed flag had to be stored earlier, since FirstLaunch works from the same
        // store.
        app = std::make_unique<MorvaneApp>(std::move(model), FirstLaunch(store, {QStringLiteral("kestrava")}), store);
        // Must be set before launchWindows(), which opens the welcome window that this content
        // fills.
        app->setWelcomeContent([](MorvaneApp& shown, bool firstLaunch) -> std::unique_ptr<QWidget> {
            return std::make_unique<OnboardingView>(shown, firstLaunch, CreatorParts{});
        });
        app->launchWindows();
        settle();
    }

    VudovaModel& model() const { return app->model(); }
    // Valid only while the welcome window is open, because window() gives null once it is closed.
    // Look it up again after reopening instead of keeping the reference.
    OnboardingView& welcome() const { return *app->window(WindowID::welcome)->findChild<OnboardingView*>(); }

    void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    KitButton* button(const QString& name) const
    {
        for (KitButton* candidate : welcome().findChildren<KitButton*>())
            if (candidate->accessibleName() == name)
                return candidate;
        return nullptr;
    }
    // Asks whether the button would show within the welcome view, so hidden pages do not count. A
    // button that does not exist counts as not shown.
    bool shows(const QString& name) const
    {
        KitButton* found = button(name);
        return found && found->isVisibleTo(&welcome());
    }
    // Compares the whole text of a label, so a partial match is not enough.
    static bool showsText(const QWidget& within, const QString& text)
    {
        for (const QLabel* label : within.findChildren<QLabel*>())
            if (label->text() == text && label->isVisibleTo(&within))
                return true;
        return false;
    }
    // Counts the visible buttons whose name starts with the prefix launch() gives its files. The
    // blank in the prefix matters, and entries inside the menu are not buttons and are left out.
    int recentRows() const
    {
        int rows = 0;
        for (KitButton* candidate : welcome().findChildren<KitButton*>())
            if (candidate->accessibleName().startsWith(u"Project ") && candidate->isVisibleTo(&welcome()))
                ++rows;
        return rows;
    }

    test::TempDir dir;
    test::ModelFixture fixture;
    // Declared last, so the application is destroyed before the fixture and the directory it works
    // on.
    std::unique_ptr<MorvaneApp> app;
};

} // namespace

TEST_F(WelcomeTest, TheFirstRunShowsTheSampleAndAMenuOfTheRecentProjects)
{
    launch(false, 3);
    ASSERT_NE(app->window(WindowID::welcome), nullptr);
    EXPECT_EQ(app->window(WindowID::editor), nullptr) << "the editor waits for a choice";
    EXPECT_EQ(welcome().size(), OnboardingView::contentSize);
    EXPECT_TRUE(shows(QStringLiteral("Open in editor")));
    EXPECT_TRUE(shows(QStringLiteral("Recent projects")));
    // On the first run the sample takes the room, so the three projects are offered in the menu
    // and not as rows.
    EXPECT_EQ(recentRows(), 0);
    // The sample's column fits the window: its movie keeps the room its controls need below it.
    const auto* movie = welcome().findChild<SampleMovie*>();
    ASSERT_NE(movie, nullptr);
    EXPECT_GE(movie->height(), movie->minimumSizeHint().height());
    EXPECT_EQ(welcome().movie().engine(), model().audioEngine()) << "the sample sounds through the model's output";
}

// Rows stop at five and the menu appears only beyond that: seven projects give five rows and a
// menu. The full sample shows only when there is no project to list; otherwise a button leads to
// it.
TEST_F(WelcomeTest, LaterRunsListTheRecentProjectsAndAMenuOnlyBeyondFive)
{
    const struct {
        int projects;
        int rows;
        bool menu;
        bool sample;
    } cases[] = {{0, 0, false, true}, {2, 2, false, false}, {5, 5, false, false}, {7, 5, true, false}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.projects);
        // Ends the previous application before the next launch replaces the model and rewrites the
        // stored state.
        app.reset();
        launch(true, item.projects);
        EXPECT_EQ(recentRows(), item.rows);
        EXPECT_EQ(shows(QStringLiteral("Recent projects")), item.menu);
        EXPECT_EQ(shows(QStringLiteral("Open in editor")), item.sample);
        EXPECT_EQ(shows(QStringLiteral("Open sample project")), !item.sample);
    }
}

TEST_F(WelcomeTest, CreatingFromTheFormStartsTheEditorOnTheAddressAutomatically)
{
    launch(false);
    // The window is already open with the old intent. It is closed and reopened because the form
    // takes the intent over when it is shown.
    model().setIntent(VideoIntent::tour);
    app->dismissWindow(WindowID::welcome);
    settle();
    app->openWindow(WindowID::welcome);
    settle();
    VideoCreator& form = welcome().creator();
    EXPECT_EQ(form.intent(), VideoIntent::tour) << "the form takes the model's intent when shown";
    EXPECT_EQ(welcome().setup().film.goal, FilmGoal::walkthrough);
    QTest::keyClicks(&form.addressField(), QStringLiteral("example.com/pricing"));
    QTest::keyClick(&form.addressField(), Qt::Key_Return);
    settle();
    EXPECT_EQ(app->window(WindowID::welcome), nullptr);
    EXPECT_NE(app->window(WindowID::editor), nullptr);
    // The editor's start makes the video of the address; without a browser it ends after the page load.
    ASSERT_FALSE(fixture.engine->loads.empty());
    EXPECT_EQ(fixture.engine->loads.front(), QUrl(QStringLiteral("https://example.com/pricing")));
    EXPECT_FALSE(model().startAutomatically()) << "used up by the start";
    EXPECT_EQ(model().language(), VideoLanguage::match) << "the built-in planner writes in the site's language";
    EXPECT_FALSE(app->launch().showsChooser);
}

TEST_F(WelcomeTest, RecordCardsAndTheSampleHandOverToTheEditor)
{
    launch(false);
    // Typed to show that recording ignores it: the script's address below is the sample's, not
    // this one.
    QTest::keyClicks(&welcome().creator().addressField(), QStringLiteral("localhost:8080"));
    button(QStringLiteral("Record an app window"))->click();
    settle();
    // The editor's start opens the walkthrough session the card asked for.
    ASSERT_NE(model().walkthrough(), nullptr);
    // The request is cleared once the session has opened, so a later start does not open it again.
    EXPECT_FALSE(model().launchWalkthrough());
    EXPECT_EQ(model().script().url, SampleProject::script().url) << "the editor opens on the sample meanwhile";
    EXPECT_EQ(app->window(WindowID::welcome), nullptr);
}

// Follows one project through preview, failure, retry, going back and opening the editor. Each
// stage builds on the one before, and the load and blank counts carry through to the end.
TEST_F(WelcomeTest, SetUpInEditorPreviewsThePageAndOpensItAsChosenThere)
{
    launch(false);
    QTest::keyClicks(&welcome().creator().addressField(), QStringLiteral("example.com"));
    button(QStringLiteral("Set up in editor"))->click();
    settle();
    ASSERT_TRUE(welcome().previewing());
    ProjectPreview* page = welcome().projectPreview();
    ASSERT_TRUE(page && page->isVisibleTo(&welcome()));
    EXPECT_FALSE(welcome().creator().isVisibleTo(&welcome()));
    ASSERT_FALSE(fixture.engine->loads.empty());
    EXPECT_EQ(fixture.engine->loads.back(), QUrl(QStringLiteral("https://example.com")));
    // The scenario field has the keyboard focus at once, so typing, Return and Escape work without
    // a click.
    EXPECT_EQ(welcome().window()->focusWidget(), &page->scenarioField());
    button(QStringLiteral("Set up in editor"))->click();
    settle();
    EXPECT_EQ(fixture.engine->loads.size(), 1u) << "a second request while previewing changes nothing";

    // Plays the part of the page: the handler receives the load states that the preview shows.
    fixture.engine->handler(PageLoadState::loading());
    settle();
    EXPECT_TRUE(showsText(*page, QString::fromUtf8("Opening example.com…")));
    EXPECT_FALSE(page->stage().isVisibleTo(page)) << "the stage waits for the page";

    // A format is the model's undoable change and the stage fits the box again; a backdrop is not undoable.
    page->findChild<Segmented*>()->segment(1)->click();
    settle();
    EXPECT_EQ(model().script().aspectRatio, AspectRatio::portrait);
    EXPECT_EQ(model().undoName(), QStringLiteral("Change Format"));
    // The size that ProjectPreview::fitted gives for portrait, applied while the stage is still
    // hidden.
    EXPECT_EQ(page->stage().size(), QSize(200, 356));
    // Counted after the format change, so that the backdrop alone must leave the number as it is.
    const std::size_t steps = model().history().undoCount();
    for (BackdropSwatch* tile : page->findChildren<BackdropSwatch*>())
        if (tile->preset() == BackdropPreset::softMesh)
            tile->click();
    settle();
    EXPECT_EQ(model().script().backdropPreset, BackdropPreset::softMesh);
    EXPECT_EQ(model().history().undoCount(), steps);
    EXPECT_EQ(fixture.engine->loads.size(), 1u) << "choices start no new load";

    fixture.engine->handler(PageLoadState::loaded());
    settle();
    EXPECT_TRUE(page->stage().isVisibleTo(page));
    EXPECT_EQ(page->stage().content(), StageCanvas::Content::live) << "before the editor starts";
    EXPECT_EQ(page->loadedLayer().accessibleName(),
        QStringLiteral("Preview of ") + model().urlText() + QStringLiteral(", 9:16, Soft Mesh"));

    // Reported after a successful load, so the stage that was visible has to give way to the error
    // texts.
    fixture.engine->handler(PageLoadState::failed(QStringLiteral("The server did not answer.")));
    settle();
    EXPECT_FALSE(page->stage().isVisibleTo(page));
    EXPECT_TRUE(showsText(*page, QString::fromUtf8("Couldn’t load example.com")));
    EXPECT_TRUE(showsText(*page, QStringLiteral("The server did not answer.")));
    button(QStringLiteral("Try again"))->click();
    settle();
    EXPECT_EQ(fixture.engine->loads.size(), 2u);
    // The format was changed in the preview and not in the form, so a retry from the old setup
    // would bring back landscape.
    EXPECT_EQ(model().script().aspectRatio, AspectRatio::portrait) << "the retry installs the setup as chosen";

    const QString hint = QStringLiteral("Use Recording plan in the editor to create scenes.");
    QTest::keyClicks(&page->scenarioField(), QStringLiteral("  "));
    EXPECT_FALSE(showsText(*page, hint)) << "spaces are no scenario";
    // Adds to the two blanks typed before, so the field now holds "  Open pricing". The hint needs
    // at least one character that is not blank.
    QTest::keyClicks(&page->scenarioField(), QStringLiteral("Open pricing"));
    EXPECT_TRUE(showsText(*page, hint));

    // Escape goes back and stops the load; the form shows the format chosen here.
    const int blanks = fixture.engine->blanks;
    QTest::keyClick(&page->scenarioField(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(welcome().previewing());
    EXPECT_TRUE(welcome().creator().isVisibleTo(&welcome()));
    EXPECT_EQ(fixture.engine->blanks, blanks + 1);
    EXPECT_EQ(welcome().setup().aspect, AspectRatio::portrait);
    EXPECT_EQ(welcome().creator().findChild<FormatPicker*>()->selected(), AspectRatio::portrait);
    button(QStringLiteral("Set up in editor"))->click();
    settle();
    ASSERT_TRUE(welcome().previewing());
    // The same preview is used again after going back: the text typed before is still there,
    // leading blanks included.
    EXPECT_EQ(page->scenarioField().toPlainText(), QStringLiteral("  Open pricing"));

    // Return opens the editor on the project as chosen here, without starting a video.
    QTest::keyClick(&page->scenarioField(), Qt::Key_Return);
    settle();
    EXPECT_EQ(app->window(WindowID::welcome), nullptr);
    EXPECT_NE(app->window(WindowID::editor), nullptr);
    EXPECT_EQ(model().script().aspectRatio, AspectRatio::portrait);
    EXPECT_EQ(model().script().backdropPreset, BackdropPreset::softMesh);
    EXPECT_EQ(model().script().url, QUrl(QStringLiteral("https://example.com")));
    // The blanks kept in the field are trimmed when the text becomes the model's prompt.
    EXPECT_EQ(model().prompt(), QStringLiteral("Open pricing"));
    EXPECT_FALSE(model().startAutomatically());
    EXPECT_EQ(fixture.engine->blanks, blanks + 1) << "the editor takes over the loaded page";
}
