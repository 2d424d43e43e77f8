/*
 * Checks how a recorded take becomes the contact sheets and the scene data handed to the planner.
 * The first tests cover the parts on their own: the grid chosen for a take, the drawing of frames
 * into cells, and the comparison of two views. The SampleTest fixture then writes a short movie
 * whose frames carry a readable index, runs VisualDirector::sample on it, and reads the indices
 * back from the JPEG sheets to prove which frame was taken for each scene. The last tests cover
 * takes that must be refused.
 */
#include "MediaFixtures.h"
#include "ai/ContactSheet.h"
#include "ai/VisualDirector.h"
#include "model/ExportError.h"
#include "model/PlannerError.h"
#include "support/AwaitResult.h"
#include "support/StepOf.h"
#include "support/TempDir.h"

#include <QImage>
#include <QRandomGenerator>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace kestrava;
using namespace Qt::StringLiterals;
using testing::ElementsAre;

namespace {

TEST(ContactSheetLayouts, RowsAndCellsByScenes)
{
    struct Case {
        int scenes;
        QSizeF viewport;
        int rows;
        QSize cell;
    };
    // The long side of a cell is 480 in the cases up to 10 scenes, 352 for 11 and 24, and 256 from
    // 25 on, so these counts sit at the edges of the steps. The short side follows the viewport:
    // 352 * 900 / 1440 = 220. In the last case 256 * 1 / 5000 would round to nothing, and the
    // width is held at 1.
    const Case cases[] = {
        {1, {1440, 810}, 3, {480, 270}},
        {10, {810, 1440}, 2, {270, 480}},
        {11, {1440, 900}, 3, {352, 220}},
        {24, {1000, 1000}, 3, {352, 352}},
        {25, {1280, 720}, 3, {256, 144}},
        {31, {1280, 720}, 4, {256, 144}},
        {60, {1, 5000}, 6, {1, 256}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenes);
        const auto layout = ContactSheet::Layout::forTake(c.scenes, c.viewport);
        EXPECT_EQ(layout.rowsPerSheet, c.rows);
        EXPECT_EQ(layout.cell, c.cell);
    }
}

TEST(ContactSheets, FramesInTheirCellsOnAGreyGround)
{
    const auto layout = ContactSheet::Layout::forTake(2, {1440, 810});
    // The layout allows three rows, but a sheet is only as high as the rows it is made for. Two
    // rows of 270 with a gap of 4 give 2 * 274 - 4 = 544.
    ContactSheet sheet(layout, 2);
    ASSERT_EQ(sheet.image().size(), QSize(3 * 480 + 8, 2 * 274 - 4));
    QImage white(64, 36, QImage::Format_ARGB32_Premultiplied);
    white.fill(Qt::white);
    // Row and position count from 0, so this cell starts at x = 2 * 484 = 968 and y = 274. The
    // small picture has the shape of the cell and must be scaled up to reach its last pixel at
    // 1447, 543.
    sheet.draw(1, 2, white);
    const QImage& image = sheet.image();
    EXPECT_EQ(image.format(), QImage::Format_RGB888);
    EXPECT_EQ(image.pixel(2 * 484, 274), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(2 * 484 + 479, 274 + 269), qRgb(255, 255, 255));
    // The four points are the gap left of the drawn cell, the gap above it, a cell that was not
    // drawn, and the gap between the first two columns.
    for (const QPoint ground : {QPoint(2 * 484 - 1, 300), QPoint(2 * 484 + 10, 273), QPoint(10, 10), QPoint(481, 300)})
        EXPECT_EQ(image.pixel(ground), qRgb(26, 26, 26)) << ground.x() << "," << ground.y();
    const QImage decoded = QImage::fromData(sheet.jpeg(78), "JPEG");
    EXPECT_EQ(decoded.size(), image.size());
}

TEST(ViewPrints, SameViewBelowAMeanDifferenceOfFour)
{
    QImage grey(320, 180, QImage::Format_RGB32);
    grey.fill(QColor(100, 100, 100));
    // A grey of 103 is 3 away from 100 and counts as the same view, while 105 is 5 away and does
    // not. An image without pixels yields no print at all.
    QImage nearGrey = grey;
    nearGrey.fill(QColor(103, 103, 103));
    QImage lighter = grey;
    lighter.fill(QColor(105, 105, 105));
    const auto print = ViewPrint::of(grey);
    ASSERT_TRUE(print);
    EXPECT_TRUE(print->sameView(*ViewPrint::of(nearGrey)));
    EXPECT_FALSE(print->sameView(*ViewPrint::of(lighter)));
    EXPECT_FALSE(ViewPrint::of(QImage()));
}

// A take of indexed pictures at 10 frames a second: frame f shows picture `view(f)`.
class SampleTest : public testing::Test {
protected:
    // The movie is 320 by 180 whatever the viewport, because cells and click positions are worked
    // out from the viewport alone.
    Recording take(int frames, QSizeF viewport, const std::function<int(int)>& view)
    {
        const QString path = dir.file(u"take.mp4"_s);
        test::writeMovie(path, frames, 10, {320, 180}, [&](int f) { return test::indexedPicture(view(f), {320, 180}); });
        Recording recording;
        recording.rawURL = QUrl::fromLocalFile(path);
        recording.duration = frames / 10.0;
        recording.viewport = viewport;
        return recording;
    }

    // Scenes follow each other without gaps, so scene n starts at the sum of the durations before
    // it.
    static DemoScript scriptOf(std::vector<double> durations)
    {
        DemoScript script;
        for (const double duration : durations) {
            script.steps.push_back(test::stepOf(StepAction::Wait{1}, duration));
            script.steps.back().caption = u"Scene"_s;
        }
        return script;
    }

    // The brief is 500 letters long so that the cut to 440 shows in the result. Without captions a
    // scene may not carry a title.
    static VisualDirector::Material sample(const DemoScript& script, const Recording& recording,
        std::vector<double> accents = {}, bool captions = true)
    {
        return test::awaitResult(VisualDirector::sample(
            script, recording, FilmStyle{}, captions, true, QString(500, u'b'), std::move(accents), {}));
    }

    // The picture index shown in a cell of a decoded sheet.
    static int cellIndex(const QImage& sheet, QSize cell, int row, int position)
    {
        // The 4 added to the cell size is the gap between cells, which has to match the one the
        // sheet is drawn with.
        return test::pictureIndex(sheet.copy(position * (cell.width() + 4), row * (cell.height() + 4), cell.width(),
            cell.height()));
    }

    test::TempDir dir;
};

TEST_F(SampleTest, SevenScenesOnSheetsOfThreeWithTheirMoments)
{
    // Scenes of two seconds; scene 5 (from 8 s) shows the middle picture of scene 4 again.
    const Recording recording = take(140, {1440, 810}, [](int f) { return f >= 80 && f < 100 ? 70 : f; });
    DemoScript script = scriptOf({2, 2, 2, 2, 2, 2, 2});
    Recording clicked = recording;
    const auto click = [&](double t, double x, double y) { clicked.events.push_back({t, QPointF(x, y), true, {}}); };
    click(2.2, 720, 405); // scene 2: the last click at 10 %
    for (int i = 0; i < 6; ++i) // scene 3: six clicks, the last at 90 %
        click(4.8 + 0.2 * i, i == 5 ? -20 : 100 * i, i == 5 ? 900 : 81);
    clicked.events.push_back({7, QPointF(1, 1), false, {}}); // a move, not a click
    script.steps[6].effects.push_back(StepEffect{});

    const auto material = sample(script, clicked, {0.4, 1.0, 8.0, 8.5, 15});
    const auto& context = material.context;
    // Seven scenes at three rows a sheet fill two sheets and leave one row for the third.
    EXPECT_EQ(context.rows, (std::vector<int>{3, 3, 1}));
    ASSERT_EQ(material.images.size(), 3u);
    ASSERT_EQ(context.scenes.size(), 7u);
    EXPECT_EQ(context.filmTemplate, u"impact"_s);
    EXPECT_EQ(context.goal, u"hype"_s);
    EXPECT_TRUE(context.pinned);
    EXPECT_EQ(context.brief, QString(440, u'b'));
    EXPECT_FALSE(context.portrait);

    const QSize cell(480, 270);
    // Three rows are 3 * 274 - 4 = 818 high, and the single row of the last sheet is 270.
    const std::vector<QSize> sheetSizes = {{1448, 818}, {1448, 818}, {1448, 270}};
    std::vector<QImage> sheets;
    for (std::size_t i = 0; i < material.images.size(); ++i) {
        sheets.push_back(QImage::fromData(material.images[i], "JPEG"));
        EXPECT_EQ(sheets.back().size(), sheetSizes[i]);
    }
    struct Expected {
        std::array<double, 3> moments;
        std::array<int, 3> pictures;
        bool sameView;
        bool canTitle;
    };
    // Pictures follow from the moments: 0.105, 0.5 and 0.895 of two seconds are 0.21, 1.0 and 1.79
    // s, which fall in frames 2, 10 and 17 of a scene. Clicks shift the middle moment: the one at
    // 10 % gives 0.3, so scene 2 shows frame 20 + 6 = 26, and the last one at 90 % gives 0.7, so
    // scene 3 shows 40 + 14 = 54. Scenes with clicks or an effect cannot take a title.
    const std::vector<Expected> expected = {
        {{0.105, 0.5, 0.895}, {2, 10, 17}, false, true},
        {{0.105, 0.3, 0.895}, {22, 26, 37}, false, false},
        {{0.105, 0.7, 0.895}, {42, 54, 57}, false, false},
        {{0.105, 0.5, 0.895}, {62, 70, 77}, false, true},
        {{0.105, 0.5, 0.895}, {70, 70, 70}, true, true},
        {{0.105, 0.5, 0.895}, {102, 110, 117}, false, true},
        {{0.105, 0.5, 0.895}, {122, 130, 137}, false, false}, // it has an effect
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& scene = context.scenes[i];
        EXPECT_EQ(scene.index, static_cast<int>(i) + 1);
        EXPECT_EQ(scene.seconds, 2);
        EXPECT_EQ(scene.moments, expected[i].moments);
        EXPECT_EQ(scene.sameView, expected[i].sameView);
        EXPECT_EQ(scene.canTitle, expected[i].canTitle);
        for (int position = 0; position < 3; ++position)
            EXPECT_EQ(cellIndex(sheets[i / 3], cell, static_cast<int>(i % 3), position),
                expected[i].pictures[position]);
    }
    // Time is a share of the scene, (2.2 - 2) / 2 = 0.1, and the position is a share of the
    // viewport, 720 / 1440 and 405 / 810.
    EXPECT_THAT(context.scenes[1].clicks, ElementsAre(std::array<double, 3>{0.1, 0.5, 0.5}));
    // The last four of six; a click outside the viewport is clamped to its edges.
    EXPECT_THAT(context.scenes[2].clicks,
        ElementsAre(std::array<double, 3>{0.6, 0.139, 0.1}, std::array<double, 3>{0.7, 0.208, 0.1},
            std::array<double, 3>{0.8, 0.278, 0.1}, std::array<double, 3>{0.9, 0, 1}));
    // Accents are film seconds turned into shares of their scene: 0.4 / 2 = 0.2, and (8.5 - 8) / 2
    // = 0.25. The accent at 8.0 opens scene 5 as beat 0, and the one at 15 lies past the end of
    // the film at 14 s and is dropped.
    EXPECT_THAT(context.scenes[0].beats, ElementsAre(0.2, 0.5));
    EXPECT_THAT(context.scenes[4].beats, ElementsAre(0, 0.25));
    EXPECT_TRUE(context.scenes[6].beats.empty());

    // The text is compared whole, so the order of the keys and the rounding to three places are
    // part of what is checked.
    const Json scene = context.scenes[1].toJson();
    EXPECT_EQ(scene.dump(), R"({"index":2,"seconds":2.0,"caption":"Scene","narration":"","moments":[0.105,0.3,0.895],)"
                            R"("clicks":[[0.1,0.5,0.5]],"beats":[],"canTitle":false,"sameView":false})");
    const Json body = material.toJson();
    EXPECT_EQ(body["context"]["rows"], Json::parse("[3,3,1]"));
    EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(body["images"][2].get<std::string>())),
        material.images[2]);
}

TEST_F(SampleTest, PortraitTakesGetTwoRowsASheet)
{
    // Four scenes of one second in a portrait viewport give cells of 270 by 480, two rows to a
    // sheet.
    const Recording recording = take(40, {810, 1440}, [](int f) { return f; });
    const auto material = sample(scriptOf({1, 1, 1, 1}), recording, {}, false);
    EXPECT_EQ(material.context.rows, (std::vector<int>{2, 2}));
    EXPECT_TRUE(material.context.portrait);
    for (const auto& image : material.images)
        EXPECT_EQ(QImage::fromData(image, "JPEG").size(), QSize(3 * 270 + 8, 2 * 484 - 4));
    for (const auto& scene : material.context.scenes)
        EXPECT_FALSE(scene.canTitle);
}

TEST_F(SampleTest, RefusesBeforeTakingAnyFrame)
{
    // The movie does not exist. If sample opened it before checking the script and the viewport,
    // another error than the one below would come out.
    Recording missing;
    missing.rawURL = QUrl::fromLocalFile(dir.file(u"none.mp4"_s));
    missing.viewport = QSizeF(1440, 810);
    Recording flat = missing;
    flat.viewport = QSizeF(1440, 0);
    // One scene more than the sixty allowed.
    std::vector<double> many(61, 1.0);
    const std::pair<DemoScript, Recording> cases[] = {
        {scriptOf({}), missing}, {scriptOf(many), missing}, {scriptOf({1}), flat}};
    for (const auto& [script, recording] : cases) {
        try {
            sample(script, recording);
            ADD_FAILURE() << "sampled";
        } catch (const PlannerError& error) {
            EXPECT_STREQ(error.what(), "Record between one and sixty scenes first.");
        }
    }
}

TEST_F(SampleTest, SceneWithoutLengthAndOversizedSheets)
{
    const Recording still = take(20, {1440, 810}, [](int f) { return f; });
    try {
        // The scene in the middle has no length, so there is no frame to take for it, and the
        // whole sample fails instead of skipping the scene.
        sample(scriptOf({1, 0, 1}), still);
        ADD_FAILURE() << "sampled";
    } catch (const ExportError& error) {
        EXPECT_EQ(error.kind(), ExportError::Case::noVideoTrack);
    }

    // Twenty scenes of noise at quality 78 make more than 2,100,000 bytes of sheets.
    const QString path = dir.file(u"noise.mp4"_s);
    // Twenty scenes in a 16:9 viewport get cells of 352 by 198, the size of these pictures, so no
    // scaling smooths the noise that keeps the JPEGs large.
    test::writeMovie(path, 20, 10, {352, 198}, [](int) {
        QImage noise(352, 198, QImage::Format_RGB32);
        for (int y = 0; y < noise.height(); ++y) {
            // Format_RGB32 expects the top byte of each pixel to be 0xff, hence the bits set on
            // the random colour.
            auto* line = reinterpret_cast<QRgb*>(noise.scanLine(y));
            for (int x = 0; x < noise.width(); ++x)
                line[x] = QRandomGenerator::global()->generate() | 0xff000000u;
        }
        return noise;
    }, 40'000'000);
    Recording noisy = still;
    noisy.rawURL = QUrl::fromLocalFile(path);
    noisy.duration = 2;
    try {
        // At 10 frames a second each scene of 0.1 s is a single frame, and twenty of them last the
        // 2 seconds set above.
        sample(scriptOf(std::vector<double>(20, 0.1)), noisy);
        ADD_FAILURE() << "sampled";
    } catch (const PlannerError& error) {
        EXPECT_STREQ(error.what(), "The scene previews are too large. Trim the movie and try again.");
    }
}

} // namespace
