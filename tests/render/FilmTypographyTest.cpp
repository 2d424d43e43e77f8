/*
 * Pins down how a film title is broken into lines and drawn. The layout tests call FilmTypography
 * alone: pair must return two styled lines or nothing, while layout wraps first, then shrinks,
 * then returns nothing. The drawing tests go through drawFilmTitle and read the pixels back, first
 * for the scrim and the text, then for identical images whichever thread draws a frame and
 * whatever that thread drew before.
 */
#include "render/FilmTypography.h"

#include "Pixels.h"
#include "render/FilmTitle.h"

#include <QPainter>
#include <QtConcurrent/QtConcurrentMap>

#include <gtest/gtest.h>

#include <thread>

using namespace kestrava;

namespace {

const QColor ink(255, 255, 255);
const QColor accent(159, 234, 222);

// Keeps the order, so comparing the result with a list checks the texts and the number of lines at
// once.
QStringList texts(const std::vector<FilmTypography::Line>& lines)
{
    QStringList out;
    for (const auto& line : lines)
        out << line.text.text();
    return out;
}

} // namespace

TEST(FilmTypographyTest, APairSplitsWhereBothHalvesAreClosestInLength)
{
    // Counted in characters, "Ship faster" and "today" are 11 and 5, a gap of 6, while "Ship" and
    // "faster today" are 4 and 12, a gap of 8, so the break falls after the second word.
    const auto lines = FilmTypography::pair("Ship faster today", 900, 80, 400, ink, accent);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(texts(lines), (QStringList{"Ship faster", "today"}));
    EXPECT_EQ(lines[0].color, ink);
    EXPECT_EQ(lines[1].color, accent);
    EXPECT_TRUE(lines[1].font.italic());
    EXPECT_GT(lines[1].font.pointSizeF(), lines[0].font.pointSizeF());
    for (const auto& line : lines)
        EXPECT_DOUBLE_EQ(line.height, line.text.ascent() + line.text.descent());
    // "ab c d": both splits are 2 characters off balance; the first wins.
    EXPECT_EQ(texts(FilmTypography::pair("ab c d", 900, 80, 400, ink, accent)), (QStringList{"ab", "c d"}));
    EXPECT_EQ(texts(FilmTypography::pair("ab cd ef", 900, 80, 400, ink, accent)), (QStringList{"ab cd", "ef"}));
}

TEST(FilmTypographyTest, APairNeedsTwoToSevenWordsLeftToRightScriptAndLittleShrinking)
{
    EXPECT_TRUE(FilmTypography::pair("Hello", 900, 80, 400, ink, accent).empty());
    EXPECT_TRUE(FilmTypography::pair("one two three four five six seven eight", 2000, 80, 400, ink, accent).empty());
    EXPECT_EQ(FilmTypography::pair("one two three four five six seven", 4000, 80, 400, ink, accent).size(), 2u);
    // Both phrases have two words, a count that is accepted elsewhere, so it is the script that
    // rejects them.
    EXPECT_TRUE(FilmTypography::pair(QString::fromUtf8("שלום עולם"), 900, 80, 400, ink, accent).empty());
    EXPECT_TRUE(FilmTypography::pair(QString::fromUtf8("مرحبا بالعالم"), 900, 80, 400, ink, accent).empty());
    // Far too narrow: it would shrink below 0.62.
    EXPECT_TRUE(FilmTypography::pair("Ship faster today", 60, 80, 400, ink, accent).empty());
    // A little narrow: shrunk to fit.
    const auto wide = FilmTypography::pair("Ship faster today", 2000, 80, 400, ink, accent);
    const double widest = std::max(wide[0].width, wide[1].width);
    // Fitting needs a scale of about 0.8, which is above the 0.62 limit, so a pair must still come
    // back.
    const auto fitted = FilmTypography::pair("Ship faster today", widest * 0.8, 80, 400, ink, accent);
    ASSERT_EQ(fitted.size(), 2u);
    EXPECT_LE(std::max(fitted[0].width, fitted[1].width), widest * 0.8 + 0.5);
}

TEST(FilmTypographyTest, LayoutBalancesLinesShrinksToFitAndGivesUpPastTheLimits)
{
    const auto one = FilmTypography::layout("  Pricing \n plans  ", 2000, 60, 300, 2, ink);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].text.text(), "Pricing plans");
    EXPECT_GE(one[0].height, 1.07 * 60);

    const QString text = "Every plan includes unlimited projects and export";
    const auto single = FilmTypography::layout(text, 5000, 60, 300, 2, ink);
    ASSERT_EQ(single.size(), 1u);
    const double full = single[0].width;
    // Two lines of 0.6 × full hold 1.2 × full between them, so wrapping is enough and the font
    // must stay at exactly 60.
    const auto two = FilmTypography::layout(text, full * 0.6, 60, 300, 2, ink);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_DOUBLE_EQ(two[0].font.pointSizeF(), 60);
    for (const auto& line : two)
        EXPECT_LE(line.width, full * 0.6 + 0.5);
    // Two lines at most: the font shrinks instead.
    const auto shrunk = FilmTypography::layout(text, full * 0.4, 60, 300, 2, ink);
    // Two lines of 0.4 × full hold only 0.8 × full, too little for the text at size 60.
    ASSERT_FALSE(shrunk.empty());
    EXPECT_LT(shrunk[0].font.pointSizeF(), 60);

    // Width and height are ample here, so the limit of 160 characters alone decides.
    EXPECT_TRUE(FilmTypography::layout(QString(161, 'a'), 100000, 60, 10000, 4, ink).empty());
    EXPECT_EQ(FilmTypography::layout(QString(160, 'a'), 100000, 10, 10000, 4, ink).size(), 1u);
    EXPECT_TRUE(FilmTypography::layout("   ", 1000, 60, 300, 2, ink).empty());
    // No room at any scale down to 0.48.
    EXPECT_TRUE(FilmTypography::layout(text, full * 0.4, 60, 20, 2, ink).empty());
}

TEST(FilmTitleDrawingTest, DrawsTheTitleWithItsScrimOrReportsThatNothingFits)
{
    // Mid-grey lets one canvas show both effects: the scrim pulls it below 20 and the text lifts
    // it above 240.
    QImage canvas = kestrava::testing::canvasImage(1280, 720, QColor(128, 128, 128));
    FilmTitle title;
    title.weight = 1;
    title.elapsed = 5;
    title.goal = FilmGoal::hype;
    const FilmTitleLook look{QSizeF(1280, 720), CaptionStyle::ink, false, 1};
    {
        QPainter painter(&canvas);
        EXPECT_TRUE(drawFilmTitle(painter, "Pricing that grows with you", title, look));
    }
    // The scrim darkens the bottom edge; the top stays untouched.
    EXPECT_LT(canvas.pixelColor(1270, 715).red(), 20);
    EXPECT_EQ(canvas.pixelColor(640, 10), QColor(128, 128, 128));
    // White text somewhere in the bottom block, left-aligned from 0.064 × W.
    bool white = false;
    // 0.064 × 1280 is 81.92, hence the first column 82. The scan stops at the first bright pixel.
    for (int y = 500; y < 700 && !white; ++y)
        for (int x = 82; x < 700 && !white; ++x)
            white = canvas.pixelColor(x, y).red() > 240;
    EXPECT_TRUE(white);

    QImage untouched = kestrava::testing::canvasImage(1280, 720, QColor(128, 128, 128));
    QPainter painter(&untouched);
    // One character past the limit that layout keeps. The pixel read below is the one the scrim
    // darkened above, so a title that does not fit must not leave its scrim behind either.
    EXPECT_FALSE(drawFilmTitle(painter, QString(161, 'x'), title, look));
    painter.end();
    EXPECT_EQ(untouched.pixelColor(1270, 715), QColor(128, 128, 128));
}

TEST(FilmTitleDrawingTest, TheSameTitleFramesComeOutAlikeOnEveryThreadAndEveryTime)
{
    const QSize size(1920, 1080);
    const FilmTitleLook look{QSizeF(size), CaptionStyle::ink, true, 1};
    struct Frame {
        FilmGoal goal;
        double elapsed;
    };
    // Three goals with 12 frames each make 36 frames, at elapsed times from 0 to 11/60. Drawing
    // must report success even at 0.
    std::vector<Frame> frames;
    for (const FilmGoal goal : {FilmGoal::hype, FilmGoal::cinematic, FilmGoal::showcase})
        for (int i = 0; i < 12; ++i)
            frames.push_back({goal, i / 60.0});
    // Each frame's title, then small text of the title's face drawn from the glyph cache, as the watermark is.
    const auto draw = [&](const Frame& frame) {
        // Each call has its own canvas, title and painter; the captured size and look are const,
        // so calls can overlap.
        QImage canvas = kestrava::testing::canvasImage(size.width(), size.height(), QColor(40, 60, 90));
        FilmTitle title;
        title.goal = frame.goal;
        title.elapsed = frame.elapsed;
        title.weight = 1;
        QPainter painter(&canvas);
        EXPECT_TRUE(drawFilmTitle(painter, "Your launch dashboard", title, look));
        paint::TextLine(QStringLiteral("Kestrava"), paint::uiFont(23.25, true)).drawLeft(painter, 1700, 1040, Qt::white);
        return canvas;
    };
    // The reference images: one thread draws the frames in order, so later ones can meet glyphs
    // cached by earlier ones. The join must come before the main thread reads inTurn.
    std::vector<QImage> inTurn;
    std::thread([&] {
        for (const Frame& frame : frames)
            inTurn.push_back(draw(frame));
    }).join();
    for (size_t i = 0; i < frames.size(); ++i) {
        // A new thread for each frame starts with none of the thread-local state that earlier
        // frames built up.
        QImage alone;
        std::thread([&] { alone = draw(frames[i]); }).join();
        EXPECT_TRUE(alone == inTurn[i]) << "frame " << i << " alone on a thread";
    }
    for (int round = 0; round < 2; ++round) {
        // blockingMapped returns its results in input order, so together[i] belongs to frames[i].
        // The second round can reuse pool threads that have already drawn other frames.
        const QList<QImage> together = QtConcurrent::blockingMapped<QList<QImage>>(frames, draw);
        for (size_t i = 0; i < frames.size(); ++i)
            EXPECT_TRUE(together[qsizetype(i)] == inTurn[i]) << "frame " << i << " drawn together, round " << round;
    }
}
