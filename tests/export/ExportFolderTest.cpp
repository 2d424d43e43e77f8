/*
 * An ExportFolder is a hidden working folder beside the destination: the movie is written or
 * copied into it, place() puts it at the destination, and the end of the object's life clears the
 * folder away. The tests run that path on real files and compare the destination's folder before
 * and after. They also cover what the constructor does before any movie exists, which is to refuse
 * unusable destinations and to remove what ended exports left there.
 */
#include "export/ExportFolder.h"

#include "MediaFixtures.h"
#include "Unreplaceable.h"
#include "base/Cancelled.h"
#include "model/FileError.h"
#include "platform/media/MediaInfo.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <optional>
#include <stop_token>

namespace kestrava {
namespace {

using Format = ExportSettings::Format;

class ExportFolderTest : public ::testing::Test {
protected:
    // A failed open is only recorded, since ASSERT macros need a function returning void; the
    // result is then empty.
    QByteArray contents(const QString& path) const
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }

    // A failed ASSERT leaves just this helper, and the calling test carries on.
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Everything in the destination's folder, hidden entries too.
    QStringList entries() const
    {
        // The listing is sorted by name, so expected lists must be sorted as well. Without
        // QDir::Hidden a leftover export folder, whose name starts with a dot, would go unnoticed.
        return QDir(out_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Source movies are kept apart from `out_`, so that entries() shows only what belongs to the
    // destination.
    test::TempDir media_;
    test::TempDir out_;
};

TEST_F(ExportFolderTest, CopiesAMovieOverAnEarlierFile)
{
    const QString cut = media_.file(QStringLiteral("cut.mp4"));
    test::writeIndexedMovie(cut, 45, 30);
    const QString destination = out_.write(QStringLiteral("Demo.mp4"), "an older export");
    {
        // The block destroys the folder before entries() is checked, so the single name expected
        // also proves the cleanup.
        ExportFolder folder(destination, Format::mp4);
        EXPECT_EQ(QFileInfo(folder.path()).absolutePath(), out_.path());
        EXPECT_EQ(QFileInfo(folder.movie()).fileName(), QStringLiteral("Kestrava.mp4"));
        // The empty stop token can never ask for a stop. copy() fills the folder's movie, and
        // place() must follow it to replace the older file.
        folder.copy(cut, {});
        folder.place();
    }
    EXPECT_EQ(contents(destination), contents(cut));
    const MediaInfo info = probeMedia(destination);
    ASSERT_TRUE(info.video);
    EXPECT_EQ(info.video->frameCount, 45);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("Demo.mp4")});
}

TEST_F(ExportFolderTest, NamesTheMovieByItsFormat)
{
    const ExportFolder folder(out_.file(QStringLiteral("loop.gif")), Format::gif);
    // The name comes from the format alone; "loop" from the destination plays no part in it.
    EXPECT_EQ(QFileInfo(folder.movie()).fileName(), QStringLiteral("Kestrava.gif"));
}

TEST_F(ExportFolderTest, ACancelledOrFailedCopyLeavesTheDestinationAsItWas)
{
    const QString cut = media_.file(QStringLiteral("cut.mp4"));
    test::writeIndexedMovie(cut, 10, 30);
    const QString destination = out_.write(QStringLiteral("Demo.mp4"), "an older export");
    std::stop_source stop;
    stop.request_stop();
    {
        // place() is never reached in either block, so the older export must survive and both
        // working folders must go, even after an exception.
        const ExportFolder folder(destination, Format::mp4);
        EXPECT_THROW(folder.copy(cut, stop.get_token()), Cancelled);
    }
    {
        const ExportFolder folder(destination, Format::mp4);
        EXPECT_THROW(folder.copy(media_.file(QStringLiteral("gone.mp4")), {}), FileError);
    }
    EXPECT_EQ(contents(destination), QByteArray("an older export"));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("Demo.mp4")});
}

TEST_F(ExportFolderTest, RefusesDestinationsThatCannotBeWritten)
{
    const QString file = out_.write(QStringLiteral("notes.txt"), "text");
    struct Case {
        const char* name;
        QString destination;
        std::optional<FileError::Kind> kind;
    };
    // In the second row the parent exists but is a regular file, which must be reported just like
    // a missing folder.
    std::vector<Case> cases = {
        {"missing folder", out_.file(QStringLiteral("missing/Demo.mp4")), FileError::Kind::notFound},
        {"a file as the folder", file + QStringLiteral("/Demo.mp4"), FileError::Kind::notFound},
    };
    // Whatever stands at the destination but a regular file this user may write, one sentence for all.
    const std::vector<test::Unreplaceable> taken = test::unreplaceables(out_);
    for (const test::Unreplaceable& item : taken)
        cases.push_back({item.what, item.path, FileError::Kind::writeFailed});
    for (const Case& c : cases) {
        try {
            // The constructor itself has to throw, so a bad destination is found before time is
            // spent on a movie.
            const ExportFolder folder(c.destination, Format::mp4);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const FileError& error) {
            EXPECT_EQ(error.kind(), c.kind) << c.name;
        }
    }
    for (const test::Unreplaceable& item : taken)
        EXPECT_TRUE(test::stillThere(item)) << item.what;

    // Something that comes to stand there during the export is not replaced either.
    {
        const QString later = out_.file(QStringLiteral("Later.mp4"));
        // Nothing stands at `later` yet, so the constructor accepts it. The pipe is made
        // afterwards, which means place() has to look at the destination again and not rely on the
        // first check.
        ExportFolder folder(later, Format::mp4);
        writeFile(folder.movie(), "movie");
        ASSERT_EQ(::mkfifo(QFile::encodeName(later).constData(), 0644), 0);
        EXPECT_THROW(folder.place(), FileError);
        EXPECT_TRUE(test::stillThere({"a pipe", later, S_IFIFO}));
    }
    // The super-user may write despite the permission bits, so the rest would fail for root. It
    // stands last because the skip leaves the test here, with the checks above already made.
    if (::geteuid() == 0)
        GTEST_SKIP() << "folder permissions do not bind the super-user";
    const QString locked = out_.file(QStringLiteral("locked"));
    QDir(out_.path()).mkdir(QStringLiteral("locked"));
    // Read and execute without write: the folder can be entered and listed, but no working folder
    // can be made in it.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    try {
        const ExportFolder folder(locked + QStringLiteral("/Demo.mp4"), Format::mp4);
        ADD_FAILURE() << "a read-only folder accepted";
    } catch (const FileError& error) {
        EXPECT_EQ(error.kind(), FileError::Kind::noPermission);
        EXPECT_EQ(error.sentence(), QStringLiteral("You don’t have permission to use this file or folder."));
    }
}

// An export holds its folder locked: one that no lock holds was left by an export whose process ended (killed
// in the middle of writing the movie, say) and goes when the next export starts there. Others stay.
TEST_F(ExportFolderTest, RemovesTheFoldersOfEndedExportsBesideTheDestination)
{
    // The id completes the folder's name. The two ids in UUID form mark export folders, while
    // "notes" has the same prefix but must be left alone.
    const auto exportFolder = [&](const char* id) {
        const QString path = out_.file(QStringLiteral(".kestrava-export-") + QString::fromLatin1(id));
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    };
    const QString ended = exportFolder("0b6f7c52-6a0e-4c55-9d43-2f5b8b1e7a10");
    writeFile(ended + QStringLiteral("/.Kestrava.mp4.9e3d9f8a-1c2b-4d5e-8f70-112233445566.partial"), "half a movie");
    const QString running = exportFolder("5c1d2e3f-4a5b-4c6d-8e7f-8091a2b3c4d5");
    const QStringList kept = {QStringLiteral(".kestrava-export-notes"), QStringLiteral("Other.mp4")};
    exportFolder("notes");
    out_.write(QStringLiteral("Other.mp4"), "someone else's");
    // An export still running holds its folder locked.
    const int held = ::open(QFile::encodeName(running).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    // flock() locks belong to the open file description, not to the process. A second open of this
    // folder meets the lock even within the test, so `held` can stand in for another running
    // export.
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    {
        // The cleanup happens in the constructor, so its effect is checked while the new export is
        // still alive.
        const ExportFolder folder(out_.file(QStringLiteral("Demo.mp4")), Format::mp4);
        EXPECT_FALSE(QFileInfo::exists(ended));
        EXPECT_TRUE(QFileInfo(running).isDir());
    }
    ::close(held);
    // Releasing the lock removes nothing by itself: the running export's folder is still listed,
    // since no later export has started.
    QStringList expected = kept;
    expected << QFileInfo(running).fileName();
    expected.sort();
    EXPECT_EQ(entries(), expected);
}

// Exports of earlier versions wrote their movie beside the destination under hidden names and took no lock: the
// next export removes what a killed one left there, unless a process still has it open. Other names stay.
TEST_F(ExportFolderTest, RemovesThePartFilesOfEarlierExportsThatNoProcessHasOpen)
{
    const QString id = QStringLiteral("0b6f7c52-6a0e-4c55-9d43-2f5b8b1e7a10");
    const QString other = QStringLiteral("9e3d9f8a-1c2b-4d5e-8f70-112233445566");
    // One name for each form to be removed: a part file with two ids, a finished .mp4, a .gif, and
    // a .gif with a six-character ending.
    const QStringList left
        = {QStringLiteral("..kestrava-%1.mp4.%2.partial").arg(id, other), QStringLiteral(".kestrava-%1.mp4").arg(id),
            QStringLiteral(".kestrava-%1.gif").arg(other), QStringLiteral(".kestrava-%1.gif.aZ09xY").arg(id)};
    for (const QString& name : left)
        writeFile(out_.file(name), QByteArray(1 << 20, 'x'));
    // The same form as the first name in `left` with the ids swapped, so only the open handle can
    // save it.
    const QString open = QStringLiteral("..kestrava-%1.mp4.%2.partial").arg(other, id);
    // Near misses that must stay: no id, another leading name, a part file without its second id,
    // and a .mov ending.
    QStringList kept = {open, QStringLiteral(".kestrava-notes.mp4"), QStringLiteral(".Demo.mp4.%1.partial").arg(id),
        QStringLiteral("..kestrava-%1.mp4.partial").arg(id), QStringLiteral(".kestrava-%1.mov").arg(id)};
    for (const QString& name : kept)
        writeFile(out_.file(name), "kept");
    // A link by such a name is not followed, nor removed.
    const QString link = QStringLiteral(".kestrava-%1.mp4").arg(other);
    ASSERT_TRUE(QFile::link(out_.file(QStringLiteral(".kestrava-notes.mp4")), out_.file(link)));
    kept << link;
    // An earlier version still writing has its part file open.
    QFile writing(out_.file(open));
    // Append keeps the bytes already there, so the last check can still expect "kept".
    ASSERT_TRUE(writing.open(QIODevice::Append));
    {
        const ExportFolder folder(out_.file(QStringLiteral("Demo.mp4")), Format::mp4);
        // The new export's own folder exists during this check and has to be among the names
        // expected.
        kept << QFileInfo(folder.path()).fileName();
        kept.sort();
        EXPECT_EQ(entries(), kept);
    }
    EXPECT_EQ(contents(out_.file(open)), "kept");
}

TEST_F(ExportFolderTest, RemovesAFolderLeftBehind)
{
    QString left;
    {
        const ExportFolder folder(out_.file(QStringLiteral("Demo.mp4")), Format::mp4);
        left = folder.path();
        QFile movie(folder.movie());
        ASSERT_TRUE(movie.open(QIODevice::WriteOnly));
        movie.write("partial");
        movie.close();
        // Removes the folder by its path, with the movie in it, while the object that made it
        // still lives. The destructor then finds nothing there and must cope with that.
        ExportFolder::remove(left);
        EXPECT_FALSE(QFileInfo::exists(left));
    }
    EXPECT_TRUE(entries().isEmpty());
}

} // namespace
} // namespace kestrava
