#include "model/Scratch.h"

#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kestrava;

namespace {

bool exists(const QString& path)
{
    struct stat info { };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("x");
}

// The id of a process that has ended and been reaped.
qint64 endedProcess()
{
    QProcess process;
    process.start(QStringLiteral("true"), {});
    EXPECT_TRUE(process.waitForStarted());
    const qint64 pid = process.processId();
    EXPECT_TRUE(process.waitForFinished());
    return pid;
}

struct Child {
    qint64 pid = 0;
    int exitCode = -1;
};

// Runs one of the ScratchInChild cases in a new process whose scratch folders live in `base`.
Child runChild(const char* name, const QString& base)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), base);
    environment.insert(QStringLiteral("KESTRAVA_SCRATCH_CHILD"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=ScratchInChild.") + QLatin1String(name)});
    EXPECT_TRUE(process.waitForStarted());
    Child child{process.processId()};
    EXPECT_TRUE(process.waitForFinished(30000));
    child.exitCode = process.exitCode();
    return child;
}

QString folderOf(const QString& base, qint64 pid)
{
    return base + QStringLiteral("/morvane-") + QString::number(pid);
}

// The in-process cases leave no folder behind.
class RemoveScratchAtEnd : public ::testing::Environment {
public:
    void TearDown() override
    {
        if (qEnvironmentVariable("KESTRAVA_SCRATCH_CHILD") != QLatin1String("1"))
            Scratch::remove();
    }
};
[[maybe_unused]] const auto* removeScratchAtEnd = ::testing::AddGlobalTestEnvironment(new RemoveScratchAtEnd);

} // namespace

TEST(Scratch, FilesAreUniqueNamesInsideAPrivateFolderOfThisProcess)
{
    const QString directory = Scratch::directory();
    EXPECT_EQ(QFileInfo(directory).fileName(), QStringLiteral("morvane-") + QString::number(::getpid()));
    struct stat info { };
    ASSERT_EQ(::lstat(QFile::encodeName(directory).constData(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, ::geteuid());

    const QString first = Scratch::file(QStringLiteral("voice"), QStringLiteral("mp3"));
    const QString second = Scratch::file(QStringLiteral("voice"), QStringLiteral("mp3"));
    EXPECT_NE(first, second);
    const QRegularExpression form(
        QStringLiteral("^voice-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.mp3$"));
    for (const QString& path : {first, second}) {
        EXPECT_TRUE(form.match(QFileInfo(path).fileName()).hasMatch()) << path.toStdString();
        EXPECT_EQ(QFileInfo(path).absolutePath(), directory);
        EXPECT_FALSE(exists(path));
    }
}

TEST(Scratch, MediaDeletesItsScratchFileWithTheLastHolderOnly)
{
    const test::TempDir elsewhere;
    const QString outside = elsewhere.write(QStringLiteral("mine.mp4"), "movie");
    const QString inside = Scratch::file(QStringLiteral("raw"), QStringLiteral("mp4"));
    touch(inside);
    {
        const Scratch::Media user(outside);
        std::vector<Scratch::Media> copies;
        {
            const Scratch::Media holder(inside);
            copies.push_back(holder);
            copies.push_back(copies.front());
            // A move hands the ownership over.
            const Scratch::Media moved = std::move(copies.back());
            EXPECT_TRUE(copies.back().path().isEmpty());
            EXPECT_EQ(moved, holder);
            EXPECT_FALSE(moved == user);
        }
        EXPECT_TRUE(exists(inside));
        copies.pop_back();
        EXPECT_TRUE(exists(inside));
        EXPECT_EQ(copies.front().path(), inside);
    }
    EXPECT_FALSE(exists(inside));
    EXPECT_TRUE(exists(outside));
}

TEST(Scratch, RemoveStaleDeletesOnlyOwnFoldersOfEndedProcesses)
{
    const test::TempDir base;
    const QString ended = folderOf(base.path(), endedProcess());
    const QString endedSigned = base.path() + QStringLiteral("/morvane-+") + QString::number(endedProcess());
    const QString living = folderOf(base.path(), ::getpid());
    const QString bare = base.path() + QStringLiteral("/morvane-");
    const QString word = base.path() + QStringLiteral("/morvane-abc");
    const QString huge = base.path() + QStringLiteral("/morvane-99999999999");
    const QString target = base.file(QStringLiteral("target"));
    const QString link = folderOf(base.path(), endedProcess());
    for (const QString& folder : {ended, endedSigned, living, bare, word, huge, target}) {
        ASSERT_TRUE(QDir().mkdir(folder));
        touch(folder + QStringLiteral("/raw-1.mp4"));
    }
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
    QString foreign;
    if (::geteuid() == 0) {
        foreign = folderOf(base.path(), endedProcess());
        ASSERT_TRUE(QDir().mkdir(foreign));
        ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
    }

    const Child child = runChild("RemoveStaleKeepsOwnFolder", base.path());
    EXPECT_EQ(child.exitCode, 0);

    EXPECT_FALSE(exists(ended));
    EXPECT_FALSE(exists(endedSigned));
    for (const QString& kept : {living, bare, word, huge, link, target + QStringLiteral("/raw-1.mp4")})
        EXPECT_TRUE(exists(kept)) << kept.toStdString();
    if (!foreign.isEmpty()) {
        EXPECT_TRUE(exists(foreign));
    }
    ::unlink(QFile::encodeName(link).constData());
}

TEST(Scratch, NoFolderOfAnEndedProcessOutlivesALaterStart)
{
    const test::TempDir base;
    const Child removed = runChild("WritesAndRemovesAtExit", base.path());
    EXPECT_EQ(removed.exitCode, 0);
    EXPECT_FALSE(exists(folderOf(base.path(), removed.pid)));

    const Child crashed = runChild("WritesAndEndsWithoutRemoving", base.path());
    EXPECT_EQ(crashed.exitCode, 0);
    EXPECT_TRUE(exists(folderOf(base.path(), crashed.pid)));

    EXPECT_EQ(runChild("RemoveStaleKeepsOwnFolder", base.path()).exitCode, 0);
    EXPECT_FALSE(exists(folderOf(base.path(), crashed.pid)));
}

TEST(Scratch, AnEntryThatIsNotOurFolderIsNeverUsed)
{
    const test::TempDir base;
    ASSERT_TRUE(QDir().mkdir(base.file(QStringLiteral("target"))));
    EXPECT_EQ(runChild("RefusesALinkInItsPlace", base.path()).exitCode, 0);
    EXPECT_TRUE(QDir(base.file(QStringLiteral("target"))).isEmpty());
    if (::geteuid() == 0) {
        EXPECT_EQ(runChild("RefusesAFolderOfAnotherUser", base.path()).exitCode, 0);
    }
}

// The cases below run only inside the child processes started above.
class ScratchInChild : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariable("KESTRAVA_SCRATCH_CHILD") != QLatin1String("1"))
            GTEST_SKIP() << "runs in a child process";
        base_ = qEnvironmentVariable("XDG_RUNTIME_DIR");
        own_ = folderOf(base_, ::getpid());
    }

    void expectPrivateFolderElsewhere()
    {
        const QString directory = Scratch::directory();
        EXPECT_NE(directory, own_);
        EXPECT_EQ(QFileInfo(directory).absolutePath(), base_);
        struct stat info { };
        ASSERT_EQ(::lstat(QFile::encodeName(directory).constData(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        EXPECT_EQ(info.st_uid, ::geteuid());
        Scratch::remove();
    }

    QString base_;
    QString own_;
};

TEST_F(ScratchInChild, RemoveStaleKeepsOwnFolder)
{
    touch(Scratch::file(QStringLiteral("raw"), QStringLiteral("mp4")));
    Scratch::removeStale();
    EXPECT_TRUE(exists(own_));
    Scratch::remove();
}

TEST_F(ScratchInChild, WritesAndRemovesAtExit)
{
    touch(Scratch::file(QStringLiteral("raw"), QStringLiteral("mp4")));
    EXPECT_EQ(Scratch::directory(), own_);
    Scratch::remove();
    EXPECT_FALSE(exists(own_));
}

TEST_F(ScratchInChild, WritesAndEndsWithoutRemoving)
{
    touch(Scratch::file(QStringLiteral("raw"), QStringLiteral("mp4")));
    EXPECT_TRUE(exists(own_));
}

TEST_F(ScratchInChild, RefusesALinkInItsPlace)
{
    const QString target = base_ + QStringLiteral("/target");
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(own_).constData()), 0);
    expectPrivateFolderElsewhere();
    ::unlink(QFile::encodeName(own_).constData());
}

TEST_F(ScratchInChild, RefusesAFolderOfAnotherUser)
{
    ASSERT_TRUE(QDir().mkdir(own_));
    ASSERT_EQ(::chown(QFile::encodeName(own_).constData(), 65534, 65534), 0);
    expectPrivateFolderElsewhere();
    ::rmdir(QFile::encodeName(own_).constData());
}
