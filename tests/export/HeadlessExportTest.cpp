#include "export/HeadlessExport.h"

#include "model/UserError.h"
#include "support/AwaitResult.h"
#include "support/StepOf.h"
#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace kestrava;

TEST(HeadlessExport, CanvasPerShapeAndFormat)
{
    EXPECT_EQ(HeadlessExport::canvas(AspectRatio::landscape, false), QSize(1920, 1080));
    EXPECT_EQ(HeadlessExport::canvas(AspectRatio::landscape, true), QSize(960, 540));
    EXPECT_EQ(HeadlessExport::canvas(AspectRatio::portrait, false), QSize(1080, 1920));
    EXPECT_EQ(HeadlessExport::canvas(AspectRatio::portrait, true), QSize(540, 960));
    EXPECT_EQ(HeadlessExport::canvas(AspectRatio::square, false), QSize(1080, 1080));
    EXPECT_EQ(HeadlessExport::canvas(AspectRatio::square, true), QSize(540, 540));
}

TEST(HeadlessExport, GifOnlyByTheLastExtension)
{
    for (const char* gif : {"a.gif", "a.GIF", "dir/a.Gif", "a.mp4.gif"})
        EXPECT_TRUE(HeadlessExport::isGIF(QString::fromUtf8(gif))) << gif;
    for (const char* mp4 : {"a.mp4", "a.gif.mp4", "a", "gif", "a.gifs", "gif.d/a"})
        EXPECT_FALSE(HeadlessExport::isGIF(QString::fromUtf8(mp4))) << mp4;
}

TEST(HeadlessExport, APageThatDoesNotLoadFailsTheExport)
{
    const test::TempDir folder;
    DemoScript script;
    // Nothing listens on the discard port.
    script.url = QUrl(QStringLiteral("http://127.0.0.1:9/"));
    script.steps = {test::stepOf(StepAction::Navigate{}, 0.5), test::stepOf(StepAction::Wait{0.5}, 0.5)};
    const QString output = folder.file("never.mp4");
    try {
        test::awaitResult(HeadlessExport::exportScript(script, output, {}));
        FAIL() << "the export should fail";
    } catch (const UserError& error) {
        EXPECT_TRUE(error.sentence().startsWith(QStringLiteral("The page did not load"))) << error.what();
    }
    EXPECT_FALSE(QFile::exists(output));
}
