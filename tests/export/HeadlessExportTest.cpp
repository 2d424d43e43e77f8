#include "export/HeadlessExport.h"

#include "Unreplaceable.h"
#include "model/UserError.h"
#include "support/AwaitResult.h"
#include "support/StepOf.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <unistd.h>

#include <utility>
#include <vector>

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

TEST(HeadlessExport, ADestinationThatCannotTakeTheMovieIsRefusedBeforeThePageIsRecorded)
{
    const test::TempDir folder;
    // The page would not load: reaching the recording would fail with that sentence instead.
    DemoScript script;
    script.url = QUrl(QStringLiteral("http://127.0.0.1:9/"));
    script.steps = {test::stepOf(StepAction::Navigate{}, 0.5)};
    std::vector<std::pair<QString, const char*>> refused{
        {folder.file("missing/movie.mp4"), "Could not start the export: the destination folder does not exist"}};
    // Whatever stands at the destination but a regular file this user may write, as --export /dev/null would.
    const std::vector<test::Unreplaceable> taken = test::unreplaceables(folder);
    for (const test::Unreplaceable& item : taken)
        refused.emplace_back(
            item.path, "Could not start the export: the destination is not a file that can be replaced");
    if (::geteuid() != 0) { // the super-user writes into any folder
        ASSERT_TRUE(QDir().mkdir(folder.file("locked")));
        QFile::setPermissions(folder.file("locked"), QFile::ReadOwner | QFile::ExeOwner);
        refused.emplace_back(
            folder.file("locked/movie.mp4"), "Could not start the export: the destination folder cannot be written");
    }
    for (const auto& [output, sentence] : refused) {
        try {
            test::awaitResult(HeadlessExport::exportScript(script, output, {}));
            ADD_FAILURE() << "exported to " << output.toStdString();
        } catch (const UserError& error) {
            EXPECT_EQ(error.sentence(), QString::fromUtf8(sentence)) << output.toStdString();
        }
    }
    for (const test::Unreplaceable& item : taken)
        EXPECT_TRUE(test::stillThere(item)) << item.what;
}
