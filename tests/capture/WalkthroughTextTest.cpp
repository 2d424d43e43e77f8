#include "capture/WalkthroughText.h"

#include "platform/ocr/TextRecognizer.h"

#include <QFont>
#include <QPainter>

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

constexpr int frameWidth = 1440;
constexpr int frameHeight = 810;

QFont inter(int pixels, QFont::Weight weight = QFont::Normal)
{
    QFont font(QStringLiteral("Inter"));
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

QImage blankFrame()
{
    QImage image(frameWidth, frameHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

void button(QPainter& p, const QRectF& rect, const QString& text, QColor fill, QColor ink)
{
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(rect, 6, 6);
    p.setPen(ink);
    p.setFont(inter(16, QFont::DemiBold));
    p.drawText(rect, Qt::AlignCenter, text);
}

// A click point in top-left pixels, as the normalised bottom-left point the reader uses.
QPointF normalised(double x, double y)
{
    return {x / frameWidth, 1 - y / frameHeight};
}

// A toolbar of three buttons with a page heading above it and a sign-in form below.
QImage appFrame()
{
    QImage image = blankFrame();
    QPainter p(&image);
    p.setPen(Qt::black);
    p.setFont(inter(34, QFont::Bold));
    p.drawText(QPointF(80, 110), QStringLiteral("Quarterly roadmap"));
    p.setFont(inter(15));
    p.drawText(QPointF(80, 160), QStringLiteral("Plans for the next three months"));
    button(p, QRectF(700, 220, 110, 40), QStringLiteral("Share"), QColor(0xe8, 0xea, 0xef), Qt::black);
    button(p, QRectF(830, 220, 110, 40), QStringLiteral("Export"), QColor(0x2f, 0x5b, 0xd3), Qt::white);
    // The password field stands alone, far from other text.
    p.setPen(Qt::black);
    p.setFont(inter(15));
    p.drawText(QPointF(300, 500), QStringLiteral("Password"));
    p.setPen(QColor(0xb0, 0xb4, 0xbc));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(300, 512, 260, 40), 6, 6);
    p.setPen(Qt::black);
    p.setFont(inter(18));
    p.drawText(QRectF(312, 512, 240, 40), Qt::AlignVCenter | Qt::AlignLeft, QString(QChar(0x2022)).repeated(10));
    // Small print at the very bottom.
    p.setFont(inter(30, QFont::Bold));
    p.drawText(QPointF(80, 770), QStringLiteral("Footer banner"));
    return image;
}

class WalkthroughTextFrames : public ::testing::Test {
protected:
    static void SetUpTestSuite() { recognizer = new ocr::TextRecognizer; }
    static void TearDownTestSuite()
    {
        delete recognizer;
        recognizer = nullptr;
    }
    static ocr::TextRecognizer* recognizer;
};
ocr::TextRecognizer* WalkthroughTextFrames::recognizer = nullptr;

} // namespace

TEST_F(WalkthroughTextFrames, ButtonNearTheClickWins)
{
    ASSERT_TRUE(recognizer->isReady());
    const QImage frame = appFrame();
    EXPECT_EQ(WalkthroughText::candidate(*recognizer, frame, normalised(885, 240), {}), QStringLiteral("Export"));
    EXPECT_EQ(WalkthroughText::candidate(*recognizer, frame, normalised(750, 245), {}), QStringLiteral("Share"));
}

TEST_F(WalkthroughTextFrames, UsedLabelsGiveWayToTheNextNearText)
{
    const QImage frame = appFrame();
    // The same button clicked again: its label is taken, the neighbour within reach is next.
    EXPECT_EQ(WalkthroughText::candidate(*recognizer, frame, normalised(885, 240), {QStringLiteral("export")}),
        QStringLiteral("Share"));
    EXPECT_EQ(WalkthroughText::candidate(
                  *recognizer, frame, normalised(885, 240), {QStringLiteral("export"), QStringLiteral("share")}),
        std::nullopt);
}

TEST_F(WalkthroughTextFrames, PasswordFieldIsRefused)
{
    EXPECT_EQ(WalkthroughText::candidate(*recognizer, appFrame(), normalised(420, 532), {}), std::nullopt);
}

TEST_F(WalkthroughTextFrames, WithoutAPointTheHeadingWinsButNeverTheEdges)
{
    const QImage frame = appFrame();
    EXPECT_EQ(WalkthroughText::candidate(*recognizer, frame, std::nullopt, {}), QStringLiteral("Quarterly roadmap"));
    // With the heading used, the large footer still loses: it lies in the bottom 16 %.
    const auto next
        = WalkthroughText::candidate(*recognizer, frame, std::nullopt, {QStringLiteral("quarterly roadmap")});
    ASSERT_TRUE(next);
    EXPECT_NE(*next, QStringLiteral("Footer banner"));

    QImage top = blankFrame();
    {
        QPainter p(&top);
        p.setPen(Qt::black);
        p.setFont(inter(18, QFont::Bold));
        p.drawText(QPointF(80, 22), QStringLiteral("Window title"));
        p.drawText(QPointF(80, 790), QStringLiteral("Status line"));
    }
    EXPECT_EQ(WalkthroughText::candidate(*recognizer, top, std::nullopt, {}), std::nullopt);
}

TEST_F(WalkthroughTextFrames, FarOrOutsidePointsGiveNothing)
{
    const QImage frame = appFrame();
    // 200 px right of the Export button: more than a tenth of the width away.
    EXPECT_EQ(WalkthroughText::candidate(*recognizer, frame, normalised(1150, 240), {}), std::nullopt);
    // 60 px below the buttons: more than 0.039 of the height.
    EXPECT_EQ(WalkthroughText::candidate(*recognizer, frame, normalised(885, 320), {}), std::nullopt);
    // Outside the picture by the region's half width: empty region.
    EXPECT_EQ(WalkthroughText::candidate(*recognizer, frame, QPointF(-0.22, 0.7), {}), std::nullopt);
    // Near a corner the region is clipped and still reads.
    QImage corner = blankFrame();
    {
        QPainter p(&corner);
        button(p, QRectF(1330, 6, 100, 36), QStringLiteral("Close"), QColor(0xe8, 0xea, 0xef), Qt::black);
    }
    EXPECT_EQ(WalkthroughText::candidate(*recognizer, corner, normalised(1380, 24), {}), QStringLiteral("Close"));
}
