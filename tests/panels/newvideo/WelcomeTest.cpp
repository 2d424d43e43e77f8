#include "editor/ModelFixture.h"
#include "editor/RecentDocuments.h"
#include "model/ProjectFile.h"
#include "model/SampleProject.h"
#include "panels/newvideo/OnboardingView.h"
#include "panels/newvideo/VideoCreator.h"
#include "shell/MorvaneApp.h"
#include "shell/VudovaView.h"
#include "shell/kit/KitButton.h"
#include "support/TempDir.h"

#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

// The application with the real welcome window, off screen, on a browserless model whose recent files are kept.
class WelcomeTest : public ::testing::Test {
protected:
    void launch(bool completed, int recentProjects = 0)
    {
        const UserDefaults store(dir.file(QStringLiteral("settings.ini")), UserDefaults::Access::readWrite);
        store.setBoolean(FirstLaunch::completedKey, completed);
        auto model = fixture.make(false);
        const StoredChoices kept(false);
        kept.write(QStringLiteral("documents.recent"), QStringList());
        const RecentDocuments recent(kept);
        for (int i = recentProjects - 1; i >= 0; --i) {
            const QString path = dir.file(QStringLiteral("Project %1.kestrava").arg(i + 1));
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            recent.add(QUrl::fromLocalFile(path));
        }
        app = std::make_unique<MorvaneApp>(std::move(model), FirstLaunch(store, {QStringLiteral("kestrava")}), store);
        app->setWelcomeContent([](MorvaneApp& shown, bool firstLaunch) -> std::unique_ptr<QWidget> {
            return std::make_unique<OnboardingView>(shown, firstLaunch, CreatorParts{});
        });
        app->launchWindows();
        settle();
    }

    VudovaModel& model() const { return app->model(); }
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
    bool shows(const QString& name) const
    {
        KitButton* found = button(name);
        return found && found->isVisibleTo(&welcome());
    }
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
    EXPECT_EQ(recentRows(), 0);
}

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
    QTest::keyClicks(&welcome().creator().addressField(), QStringLiteral("localhost:8080"));
    button(QStringLiteral("Record an app window"))->click();
    settle();
    // The editor's start opens the walkthrough session the card asked for.
    ASSERT_NE(model().walkthrough(), nullptr);
    EXPECT_FALSE(model().launchWalkthrough());
    EXPECT_EQ(model().script().url, SampleProject::script().url) << "the editor opens on the sample meanwhile";
    EXPECT_EQ(app->window(WindowID::welcome), nullptr);
}
