#include "Running.h"
#include "model/SampleProject.h"
#include "panels/film/FilmBrowser.h"
#include "panels/film/FilmChoiceButton.h"
#include "panels/film/FilmContactSheet.h"
#include "panels/film/FilmMonitor.h"
#include "panels/film/FilmRow.h"
#include "shell/kit/RefreshHub.h"
#include "support/ModelSeam.h"
#include "support/TempDir.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

// The sample script with no camera template yet.
struct Sample : test::WordsFixture {
    Sample() { seam(*model).setScript(SampleProject::script()); }

    std::vector<QString> run(const char* line) { return lines.run(QString::fromUtf8(line)); }
};

// Colour distance of two pixels, summed over the channels.
int distance(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

} // namespace

TEST(FilmWords, FilmChoosesATemplateByItsExactNameAndNoneForAnyOther)
{
    Sample f;
    EXPECT_TRUE(f.run("film rush").empty());
    ASSERT_TRUE(f->activeFilm());
    EXPECT_EQ(f->activeFilm()->filmTemplate, FilmTemplate::rush);
    EXPECT_EQ(f->undoName(), "Change Template");

    EXPECT_TRUE(f.run("film Rush").empty());
    EXPECT_FALSE(f->activeFilm()) << "a wrong case names no template: the flat frame";
    EXPECT_TRUE(f.run("film firstTake").empty());
    EXPECT_EQ(f->activeFilm()->filmTemplate, FilmTemplate::firstTake);
    EXPECT_TRUE(f.run("film").empty());
    EXPECT_FALSE(f->activeFilm());
}

TEST(FilmWords, FilmChoicePreparesTheNextVideosChoiceOnly)
{
    struct Case {
        const char* line;
        FilmChoice choice;
    } const cases[] = {
        {"filmChoice founder", {FilmGoal::founder, std::nullopt, false, std::nullopt}},
        {"filmChoice lift", {FilmGoal::cinematic, FilmTemplate::lift, false, std::nullopt}},
        {"filmChoice off", {FilmGoal::hype, std::nullopt, true, std::nullopt}},
        {"filmChoice Hype", {FilmGoal::hype, std::nullopt, false, std::nullopt}},
        {"filmChoice", {FilmGoal::hype, std::nullopt, false, std::nullopt}},
    };
    Sample f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        f->setLaunchFilm({FilmGoal::showcase, FilmTemplate::macro, false, PlannerSource::builtIn});
        EXPECT_TRUE(f.run(c.line).empty());
        EXPECT_EQ(f->launchFilm(), c.choice);
        EXPECT_FALSE(f->activeFilm()) << "the project keeps its look";
    }
}

TEST(FilmWords, FilmTitlesIsOneUndoableEditOfTheActiveTemplate)
{
    Sample f;
    EXPECT_TRUE(f.run("filmTitles on").empty());
    EXPECT_FALSE(f->activeFilm()) << "no template: nothing to change";
    EXPECT_FALSE(f->canUndo());

    f.run("film rush");
    EXPECT_TRUE(f.run("filmTitles on").empty());
    EXPECT_EQ(f->activeFilm()->titles, true);
    EXPECT_EQ(f->undoName(), "Change Titles");
    f.run("filmTitles anything");
    EXPECT_EQ(f->activeFilm()->titles, false);
    f->performHistory(false);
    EXPECT_EQ(f->activeFilm()->titles, true);
}

TEST(FilmWords, PopHoverOverTheBrowserRowsAuditionsTheRowUnderThePointer)
{
    Sample f;
    FilmChoice choice{FilmGoal::hype, FilmTemplate::whip, false, std::nullopt};
    QWidget window;
    auto* button = new FilmChoiceButton(
        *f, Binding<FilmChoice>{[&] { return choice; }, [&](FilmChoice c) { choice = c; }}, false, &window);
    window.resize(400, 120);
    window.show();
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(button->browser());
    FilmBrowser& browser = *button->browser();
    EXPECT_EQ(browser.state().preview(), FilmTemplate::whip);

    const auto over = [&](QWidget& target) {
        const QPoint at = target.mapTo(button->popover(), target.rect().center());
        return QStringLiteral("popHover %1 %2").arg(at.x()).arg(at.y());
    };
    FilmRow& rush = *browser.rows()[3];
    EXPECT_TRUE(f.lines.run(over(rush)).empty());
    EXPECT_EQ(browser.state().audition, FilmTemplate::rush);
    EXPECT_EQ(rush.look(), FilmBrowserState::RowLook::previewed);
    EXPECT_EQ(browser.rows()[1]->look(), FilmBrowserState::RowLook::selected);

    // Leaving the rows keeps the last one auditioned.
    EXPECT_TRUE(f.lines.run(over(browser.originalButton())).empty());
    EXPECT_EQ(browser.state().audition, FilmTemplate::rush);
    EXPECT_EQ(choice.filmTemplate, FilmTemplate::whip) << "hovering picks nothing";

    delete button;
    QCoreApplication::processEvents();
}

// Pictures drawn off the main thread come late on a loaded machine: a shot waits for them instead of picturing the
// window half drawn.
TEST(FilmWords, AShotWaitsForTheTemplatePicturesItsWindowIsDrawing)
{
    test::ModelFixture f;
    const test::TempDir folder;
    test::LineRunner lines(*f, f.clock, QUrl::fromLocalFile(folder.file(QStringLiteral("demo.png"))));
    RefreshHub hub;
    hub.follow(*f);
    f->start();
    QElapsedTimer real;
    real.start();
    while (!f->player() && real.elapsed() < 15000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_TRUE(f->player()) << "the sample's recording plays";
    f->chooseTemplate(FilmTemplate::rush);

    QWidget window;
    window.resize(320, 180);
    window.show();
    // The template browser's thumbnails, in its popover, then the stage's frame.
    FilmChoice choice{FilmGoal::hype, FilmTemplate::whip, false, std::nullopt};
    auto* button = new FilmChoiceButton(
        *f, Binding<FilmChoice>{[&] { return choice; }, [&](FilmChoice c) { choice = c; }}, false, &window);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(button->browser());
    ASSERT_TRUE(button->browser()->sheet().picturePending()) << "the thumbnails are being drawn";
    lines.run(QStringLiteral("shot browser"));
    EXPECT_FALSE(button->browser()->sheet().thumbs().empty());
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("demo-browser-popover.png"))));
    delete button;
    QCoreApplication::processEvents();

    auto* monitor = new FilmMonitor(*f, hub, 0, &window);
    monitor->setGeometry(0, 0, 320, 180);
    monitor->show();
    ASSERT_FALSE(monitor->idle()) << "the stage's frame is being drawn";
    lines.run(QStringLiteral("shot stage"));
    ASSERT_FALSE(monitor->picture().isNull());
    const QImage stage(folder.file(QStringLiteral("demo-stage.png")));
    ASSERT_FALSE(stage.isNull());
    const QImage drawn = monitor->picture().scaled(stage.size());
    for (const QPoint at : {QPoint(8, 8), QPoint(stage.width() / 2, stage.height() / 2)})
        EXPECT_LE(distance(stage.pixelColor(at), drawn.pixelColor(at)), 24)
            << "the shot shows the template's frame at " << at.x() << "," << at.y();
}
