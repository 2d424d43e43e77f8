/*
 * Paints synthetic pages with QPainter and checks what TextRecognizer reads back from them: text,
 * confidence, boxes and order. The first three tests share pageFrame(), so the numbers they expect
 * are derived from its drawing coordinates and must change with them. Result boxes are fractions
 * of the picture counted from the bottom left, while QPainter works in pixels from the top left,
 * so the expectations flip y as 1 - y / 810. A read that worked but found nothing is an empty
 * list, and one that could not be made is an empty optional; the tests keep the two apart.
 */
#include "platform/ocr/TextRecognizer.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace kestrava::ocr;

namespace {

// The size is in pixels, not points, so the glyphs do not grow with the screen's DPI and the
// expected boxes hold on any machine.
QFont inter(int pixels, QFont::Weight weight)
{
    QFont font(QStringLiteral("Inter"));
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// A light page with a heading, a line of body text, a blue button with white text and a
// plain text button, at 1440 × 810 pixels.
QImage pageFrame()
{
    QImage image(1440, 810, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0xf4, 0xf5, 0xf7));
    QPainter p(&image);
    p.setPen(Qt::black);
    p.setFont(inter(40, QFont::Bold));
    // The point is the left end of the baseline, not a top corner: capitals of the 40 px heading
    // rise about 30 px from y = 120, to about 90.
    p.drawText(QPointF(100, 120), QStringLiteral("Welcome to Northwind"));
    p.setFont(inter(15, QFont::Normal));
    p.drawText(QPointF(100, 180), QStringLiteral("Plan your launch with a shared board for the whole team."));
    // Without a pen the button gets no outline. Text is drawn with the pen, so a colour has to be
    // set again before the label.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2f, 0x5b, 0xd3));
    p.drawRoundedRect(QRectF(600, 400, 160, 44), 8, 8);
    p.setPen(Qt::white);
    p.setFont(inter(16, QFont::DemiBold));
    // Centring in the button puts the label's middle at x = 600 + 80 = 680 and y = 400 + 22 = 422,
    // which the tests use.
    p.drawText(QRectF(600, 400, 160, 44), Qt::AlignCenter, QStringLiteral("Save changes"));
    p.setPen(QColor(0x33, 0x33, 0x33));
    p.setFont(inter(16, QFont::Normal));
    p.drawText(QPointF(820, 428), QStringLiteral("Cancel"));
    return image;
}

// The match is exact, so a single misread character gives null. The result points into the vector
// and is valid only while that vector lives unchanged.
const TextLine* find(const std::vector<TextLine>& lines, const QString& text)
{
    for (const TextLine& line : lines) {
        if (line.text == text)
            return &line;
    }
    return nullptr;
}

// Threads of this process that carry the calling thread's name: OpenMP's workers inherit it, named threads
// of the toolkit do not.
int threadsNamedLikeThisOne()
{
    // A task that ends between the listing and the read gives an empty name here and so is not
    // counted.
    const auto nameOf = [](const QString& task) {
        QFile comm(task + QStringLiteral("/comm"));
        return comm.open(QIODevice::ReadOnly) ? comm.readAll() : QByteArray();
    };
    // This is the calling thread's own entry; /proc/self would give the name of the main thread
    // instead.
    const QByteArray own = nameOf(QStringLiteral("/proc/thread-self"));
    int count = 0;
    // The calling thread is in the list too, so only the difference between two counts tells
    // anything.
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        count += nameOf(QStringLiteral("/proc/self/task/") + task) == own ? 1 : 0;
    return count;
}

} // namespace

// The test runs without the tests' OMP_THREAD_LIMIT: the program itself keeps recognition on the calling
// thread, where the library's OpenMP workers spun against other work and made it several times slower.
TEST(TextRecognizer, RecognisesOnTheCallingThreadAlone)
{
    // With the limit set, the count below would stay the same whatever the recognizer did. An
    // unset and an empty variable both pass.
    ASSERT_EQ(qgetenv("OMP_THREAD_LIMIT"), QByteArray());
    TextRecognizer recognizer;
    // Taken after the constructor, so the two counts differ only by threads that recognize()
    // leaves running.
    const int before = threadsNamedLikeThisOne();
    ASSERT_TRUE(recognizer.recognize(pageFrame()).has_value());
    EXPECT_EQ(threadsNamedLikeThisOne(), before);
}

TEST(TextRecognizer, ReadsLinesOfEitherPolarityWithNormalisedBoxes)
{
    TextRecognizer recognizer;
    ASSERT_TRUE(recognizer.isReady());
    const auto lines = recognizer.recognize(pageFrame());
    ASSERT_TRUE(lines);

    const TextLine* heading = find(*lines, QStringLiteral("Welcome to Northwind"));
    ASSERT_NE(heading, nullptr);
    EXPECT_GT(heading->confidence, 0.8f);
    EXPECT_LE(heading->confidence, 1.0f);
    // Bottom-left origin: the heading's cap line sits about 90 px below the top of 810.
    EXPECT_NEAR(heading->box.x(), 100.0 / 1440, 0.01);
    // From the bottom left, the top edge is y + height, here 1 - 90 / 810 = 0.889. The tolerance
    // of 0.01 is about 8 px.
    EXPECT_NEAR(heading->box.y() + heading->box.height(), 1 - 90.0 / 810, 0.01);
    EXPECT_NEAR(heading->box.height(), 30.0 / 810, 0.015);

    const TextLine* button = find(*lines, QStringLiteral("Save changes"));
    ASSERT_NE(button, nullptr) << "white text on a coloured button";
    // The label's centre (680, 422) becomes 680 / 1440 = 0.472 and 1 - 422 / 810 = 0.479.
    EXPECT_NEAR(button->box.center().x(), 680.0 / 1440, 0.01);
    EXPECT_NEAR(button->box.center().y(), 1 - 422.0 / 810, 0.01);
    EXPECT_NE(find(*lines, QStringLiteral("Cancel")), nullptr);

    // Reading order: the heading comes first, each line only once.
    EXPECT_EQ(lines->front().text, QStringLiteral("Welcome to Northwind"));
    EXPECT_EQ(std::count_if(lines->begin(), lines->end(),
                  [](const TextLine& l) { return l.text == QStringLiteral("Save changes"); }),
        1);
}

TEST(TextRecognizer, RegionLimitsTheTextAndKeepsWholePictureCoordinates)
{
    TextRecognizer recognizer;
    const QImage frame = pageFrame();
    // Around the buttons: x 500 … 900, y 380 … 460 (top-left), as a bottom-left region.
    const QRectF region(500.0 / 1440, 1 - 460.0 / 810, 400.0 / 1440, 80.0 / 810);
    const auto lines = recognizer.recognize(frame, region);
    ASSERT_TRUE(lines);
    EXPECT_EQ(find(*lines, QStringLiteral("Welcome to Northwind")), nullptr);
    const TextLine* button = find(*lines, QStringLiteral("Save changes"));
    ASSERT_NE(button, nullptr);
    // A box relative to the region would have its centre at x = 180 / 400 = 0.45 instead of 0.472,
    // outside the tolerance. In y the two would be close, 0.475 and 0.479, so x is the telling
    // check.
    EXPECT_NEAR(button->box.center().x(), 680.0 / 1440, 0.01);
    EXPECT_NEAR(button->box.center().y(), 1 - 422.0 / 810, 0.01);
    ASSERT_NE(find(*lines, QStringLiteral("Cancel")), nullptr);

    // A region outside the picture reads nothing; a null picture cannot be read.
    const auto outside = recognizer.recognize(frame, QRectF(1.2, 0.2, 0.3, 0.3));
    // The region starts at x = 1.2, past the right edge at 1, and still counts as a successful
    // read.
    ASSERT_TRUE(outside);
    EXPECT_TRUE(outside->empty());
    EXPECT_FALSE(recognizer.recognize(QImage()));
}

TEST(TextRecognizer, BlankPictureHasNoLines)
{
    TextRecognizer recognizer;
    QImage blank(640, 400, QImage::Format_ARGB32_Premultiplied);
    blank.fill(QColor(0x20, 0x24, 0x30));
    const auto lines = recognizer.recognize(blank);
    ASSERT_TRUE(lines);
    EXPECT_TRUE(lines->empty());
}

TEST(TextRecognizer, MaskedCharactersReadAsDotsNotLetters)
{
    QImage image(800, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // The block ends the painter before the image goes to the recognizer.
        QPainter p(&image);
        p.setPen(Qt::black);
        for (const auto& [dot, y] : {std::pair{QChar(0x2022), 100}, std::pair{QChar(0x25CF), 200}}) {
            p.setFont(inter(18, QFont::Normal));
            p.drawText(QPointF(60, y), QStringLiteral("Code"));
            p.drawText(QPointF(200, y), QString(dot).repeated(10));
        }
    }
    TextRecognizer recognizer;
    const auto lines = recognizer.recognize(image);
    ASSERT_TRUE(lines);
    // Without a line the loops below would check nothing and the test would pass.
    ASSERT_FALSE(lines->empty());
    for (const TextLine& line : *lines) {
        for (const QString& word : line.text.split(QLatin1Char(' '))) {
            // Only the bare word is exempt. If the label were joined to the dots, its letters
            // would fail the check, as would a dot read as "o" or "0".
            if (word == QStringLiteral("Code"))
                continue;
            for (const QChar c : word)
                EXPECT_FALSE(c.isLetterOrNumber()) << line.text.toStdString();
        }
    }
}

TEST(TextRecognizer, ReadsLightTextOnADarkWindow)
{
    QImage image(1200, 700, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0x1e, 0x22, 0x30));
    {
        QPainter p(&image);
        p.setPen(QColor(0xf2, 0xf4, 0xf8));
        p.setFont(inter(36, QFont::Bold));
        p.drawText(QPointF(80, 120), QStringLiteral("Release notes"));
        p.setPen(QColor(0xaf, 0xb6, 0xc7));
        p.setFont(inter(18, QFont::Normal));
        p.drawText(QPointF(80, 200), QStringLiteral("Version history"));
    }
    TextRecognizer recognizer;
    const auto lines = recognizer.recognize(image);
    ASSERT_TRUE(lines);
    EXPECT_NE(find(*lines, QStringLiteral("Release notes")), nullptr);
    EXPECT_NE(find(*lines, QStringLiteral("Version history")), nullptr);
}
