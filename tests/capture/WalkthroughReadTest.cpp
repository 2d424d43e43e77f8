#include "capture/WalkthroughText.h"
#include "platform/media/VideoWriter.h"
#include "support/ButtonPicture.h"
#include "support/TempDir.h"

#include <QFont>
#include <QPainter>

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

constexpr int fps = 10;
const QSize pixels(960, 600);
const QSizeF viewport(480, 300); // the take's points: pictures are at twice that

// Three seconds: a "Share" button around (100, 100) points for the first half, then an
// "Export" button around (300, 200) under a "Roadmap" heading.
QString takeMovie(const test::TempDir& dir)
{
    const QString path = dir.file(QStringLiteral("raw.mp4"));
    VideoWriter writer(path, VideoEncoderSettings{pixels.width(), pixels.height(), fps, 4'000'000, 30, false});
    for (int frame = 0; frame < 3 * fps; ++frame) {
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        if (frame < 15) {
            test::drawButton(p, QRectF(140, 176, 120, 48), QStringLiteral("Share"));
        } else {
            test::drawButton(p, QRectF(540, 376, 120, 48), QStringLiteral("Export"));
            QFont heading(QStringLiteral("Inter"));
            heading.setPixelSize(44);
            heading.setWeight(QFont::Bold);
            p.setFont(heading);
            p.setPen(Qt::black);
            p.drawText(QPointF(60, 110), QStringLiteral("Roadmap"));
        }
        p.end();
        writer.append(image, frame);
    }
    writer.finish(3 * fps);
    return path;
}

WalkthroughCue cue(double time, std::optional<QPointF> point, QString label = {}, bool fromImage = true)
{
    WalkthroughCue c;
    c.id = QUuid::createUuid();
    c.sourceTime = time;
    c.point = point;
    c.label = std::move(label);
    c.readFromImage = fromImage;
    return c;
}

Recording recordingOf(const QString& path)
{
    Recording recording;
    recording.rawURL = QUrl::fromLocalFile(path);
    recording.duration = 3;
    recording.viewport = viewport;
    return recording;
}

} // namespace

TEST(WalkthroughRead, FillsMissingLabelsFromTheTakesPictures)
{
    const test::TempDir dir;
    const Recording take = recordingOf(takeMovie(dir));
    const std::vector<WalkthroughCue> cues{
        cue(0.5, QPointF(100, 100)), // the Share button
        cue(0.6, QPointF(100, 100)), // the same button again
        cue(2.0, QPointF(300, 200)), // the Export button
        cue(2.0, QPointF(300, 200), {}, false), // a web scene: not read
        cue(2.2, QPointF(300, 200), QStringLiteral("Kept")), // already labelled
        cue(2.5, std::nullopt), // no click: the heading
    };
    const std::vector<WalkthroughCue> read = QCoro::waitFor(WalkthroughText::read(cues, take));
    ASSERT_EQ(read.size(), cues.size());
    EXPECT_EQ(read[0].label, QStringLiteral("Share"));
    EXPECT_EQ(read[1].label, QString());
    EXPECT_EQ(read[2].label, QStringLiteral("Export"));
    EXPECT_EQ(read[3], cues[3]);
    EXPECT_EQ(read[4], cues[4]);
    EXPECT_EQ(read[5].label, QStringLiteral("Roadmap"));
    for (size_t i = 0; i < cues.size(); ++i) {
        EXPECT_EQ(read[i].id, cues[i].id);
        EXPECT_EQ(read[i].sourceTime, cues[i].sourceTime);
    }
}

TEST(WalkthroughRead, NeverFails)
{
    const test::TempDir dir;
    const std::vector<WalkthroughCue> cues{cue(0.5, QPointF(100, 100))};
    // A missing movie leaves every label empty.
    EXPECT_EQ(QCoro::waitFor(WalkthroughText::read(cues, recordingOf(dir.file(QStringLiteral("none.mp4"))))), cues);
    // Without a viewport the click cannot be placed in the picture.
    const QString movie = takeMovie(dir);
    Recording flat = recordingOf(movie);
    flat.viewport = QSizeF(0, 0);
    EXPECT_EQ(WalkthroughText::readNow(cues, flat), cues);
    // A cancelled read returns what it has.
    std::stop_source stop;
    stop.request_stop();
    EXPECT_EQ(WalkthroughText::readNow(cues, recordingOf(movie), stop.get_token()), cues);
}
