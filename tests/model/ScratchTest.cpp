/*
 * Checks how a process gets, uses and gives up its private scratch folder, whose name ends in the
 * process id. Some cases call Scratch directly; those that need another environment or an ended
 * process start the test program again with a filter that picks one ScratchInChild case. Parent
 * and child work together through environment variables and the disk: the parent prepares folders,
 * the child runs its checks, and the parent then judges the exit code and what is left behind.
 * KESTRAVA_SCRATCH_CHILD set to 1 marks a child, which lets the child cases run and turns off the
 * final clean-up.
 */
#include "model/Scratch.h"

#include "support/EndedProcess.h"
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
using test::endedProcess;

namespace {

// Uses lstat, so a symbolic link counts as an entry of its own: it exists here even when its
// target is gone.
bool exists(const QString& path)
{
    struct stat info { };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// The file is flushed and closed when the QFile leaves scope. A failed ASSERT returns from this
// helper alone, so the calling test runs on, though it is marked as failed.
void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("x");
}

// Keeps the id beyond the life of the process, so that a test can look for the folder of a child
// that has ended.
struct Child {
    qint64 pid = 0;
    int exitCode = -1;
};

// The environment of a child whose cache folder is `cache` and whose temporary folder is `cache`/tmp.
QProcessEnvironment childEnvironment(const QString& cache)
{
    // Starting from the parent's environment keeps what the program may need to start, such as
    // library paths; the entries below replace inherited ones.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
    // Creates `cache` along with its tmp folder. The stale folder test relies on this, since it
    // later calls mkdir below tmp, and mkdir makes no parents.
    QDir().mkpath(cache + QStringLiteral("/tmp"));
    environment.insert(QStringLiteral("TMPDIR"), cache + QStringLiteral("/tmp"));
    environment.insert(QStringLiteral("KESTRAVA_SCRATCH_CHILD"), QStringLiteral("1"));
    return environment;
}

// Runs one of the ScratchInChild cases in a new process.
Child runChild(const char* name, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    // Shows the child's failure messages in the parent's output; the exit code alone would not say
    // which check failed.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    // GoogleTest exits with 0 when the chosen cases pass or are skipped, and by default also when
    // the filter matches none. So `name` has to match a case exactly and the environment has to
    // carry the child marker, or a 0 proves nothing.
    process.start(QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=ScratchInChild.") + QLatin1String(name)});
    EXPECT_TRUE(process.waitForStarted());
    // The id has to be read before waiting for the end, because QProcess reports 0 once no process
    // is running.
    Child child{process.processId()};
    EXPECT_TRUE(process.waitForFinished(30000));
    child.exitCode = process.exitCode();
    return child;
}

// A child whose scratch folders live in `cache`/kestrava.
Child runChild(const char* name, const QString& cache)
{
    return runChild(name, childEnvironment(cache));
}

// With base /c/kestrava and process id 4711 this gives /c/kestrava/morvane-4711. The expectations
// are built from it, so it has to change together with the names Scratch makes.
QString folderOf(const QString& base, qint64 pid)
{
    return base + QStringLiteral("/morvane-") + QString::number(pid);
}

// Used on both sides: the parent passes its cache path, the child the XDG_CACHE_HOME that
// childEnvironment set to the same path.
QString scratchBase(const QString& cache)
{
    return cache + QStringLiteral("/kestrava");
}

// The in-process cases leave no folder behind.
class RemoveScratchAtEnd : public ::testing::Environment {
public:
    void TearDown() override
    {
        // A child has to leave the disk as its case left it, since the parent looks for the folder
        // that WritesAndEndsWithoutRemoving leaves.
        if (qEnvironmentVariable("KESTRAVA_SCRATCH_CHILD") != QLatin1String("1"))
            Scratch::remove();
    }
};
// The initialiser registers the environment before the tests run. GoogleTest takes ownership of
// the object and deletes it.
[[maybe_unused]] const auto* removeScratchAtEnd = ::testing::AddGlobalTestEnvironment(new RemoveScratchAtEnd);

} // namespace

TEST(Scratch, FilesAreUniqueNamesInsideAPrivateFolderOfThisProcess)
{
    const QString directory = Scratch::directory();
    EXPECT_EQ(QFileInfo(directory).fileName(), QStringLiteral("morvane-") + QString::number(::getpid()));
    struct stat info { };
    // Since lstat does not follow links, a link to a folder would fail the S_ISDIR check below.
    ASSERT_EQ(::lstat(QFile::encodeName(directory).constData(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // The mask strips the file type bits from st_mode and leaves the permissions: full access for
    // the owner, none for group and others.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, ::geteuid());
    // cleanPath drops a trailing slash that would make equal folders compare as different. With
    // the variable unset the right side is empty and the check holds trivially.
    EXPECT_NE(QFileInfo(directory).absolutePath(), QDir::cleanPath(qEnvironmentVariable("XDG_RUNTIME_DIR")));

    const QString first = Scratch::file(QStringLiteral("voice"), QStringLiteral("mp3"));
    const QString second = Scratch::file(QStringLiteral("voice"), QStringLiteral("mp3"));
    EXPECT_NE(first, second);
    const QRegularExpression form(
        QStringLiteral("^voice-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.mp3$"));
    for (const QString& path : {first, second}) {
        EXPECT_TRUE(form.match(QFileInfo(path).fileName()).hasMatch()) << path.toStdString();
        EXPECT_EQ(QFileInfo(path).absolutePath(), directory);
        // Asking for a name creates no file; that is left to the caller.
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
        // Lies outside the scratch folder, so its file has to survive even though this is its last
        // holder.
        const Scratch::Media user(outside);
        std::vector<Scratch::Media> copies;
        {
            const Scratch::Media holder(inside);
            copies.push_back(holder);
            // Three holders now share the file: `holder` and both elements of the vector.
            copies.push_back(copies.front());
            // A move hands the ownership over.
            const Scratch::Media moved = std::move(copies.back());
            // The moved-from element stays in the vector but holds nothing, so removing it later
            // must not touch the file.
            EXPECT_TRUE(copies.back().path().isEmpty());
            EXPECT_EQ(moved, holder);
            EXPECT_FALSE(moved == user);
        }
        // `holder` and `moved` are gone by now; the first element of the vector alone keeps the
        // file.
        EXPECT_TRUE(exists(inside));
        copies.pop_back();
        EXPECT_TRUE(exists(inside));
        EXPECT_EQ(copies.front().path(), inside);
    }
    // Leaving the block destroyed the vector and with it the last holder.
    EXPECT_FALSE(exists(inside));
    EXPECT_TRUE(exists(outside));
}

TEST(Scratch, RemoveStaleDeletesOnlyOwnFoldersOfEndedProcesses)
{
    const test::TempDir cache;
    const QString base = scratchBase(cache.path());
    ASSERT_TRUE(QDir().mkpath(base));
    // `ended`, `link` and, as root, `foreign` are entries of the same folder, so endedProcess has
    // to give a different id for each; otherwise creating the later one would fail.
    const QString ended = folderOf(base, endedProcess());
    // A plus sign before the number still counts as a process id, so this folder is expected to
    // go.
    const QString endedSigned = base + QStringLiteral("/morvane-+") + QString::number(endedProcess());
    const QString endedInTemporary = folderOf(cache.path() + QStringLiteral("/tmp"), endedProcess());
    const QString living = folderOf(base, ::getpid());
    const QString bare = base + QStringLiteral("/morvane-");
    const QString word = base + QStringLiteral("/morvane-abc");
    // 99999999999 does not fit into 32 bits, whose largest unsigned value is 4294967295, so it
    // names no process and the folder has to stay.
    const QString huge = base + QStringLiteral("/morvane-99999999999");
    const QString target = base + QStringLiteral("/target");
    const QString link = folderOf(base, endedProcess());
    for (const QString& folder : {ended, endedSigned, living, bare, word, huge, target}) {
        ASSERT_TRUE(QDir().mkdir(folder));
        touch(folder + QStringLiteral("/raw-1.mp4"));
    }
    // Carries the name of an ended process but leads to a filled folder. Following it would delete
    // raw-1.mp4 in `target`, which is why both the link and that file are checked below.
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
    QString foreign;
    // Giving a folder to another user takes root rights, so this part is left out for ordinary
    // users.
    if (::geteuid() == 0) {
        foreign = folderOf(base, endedProcess());
        ASSERT_TRUE(QDir().mkdir(foreign));
        ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
    }
    // Has to come before the mkdir below, as it creates the tmp folder that `endedInTemporary`
    // goes into.
    const QProcessEnvironment environment = childEnvironment(cache.path());
    ASSERT_TRUE(QDir().mkdir(endedInTemporary));

    const Child child = runChild("RemoveStaleKeepsOwnFolder", environment);
    EXPECT_EQ(child.exitCode, 0);

    EXPECT_FALSE(exists(ended));
    EXPECT_FALSE(exists(endedSigned));
    // The clean-up covers the temporary folder too, even though the child's own folder lies in the
    // cache.
    EXPECT_FALSE(exists(endedInTemporary));
    // `living` carries the id of this test process, which is still running while the child cleans
    // up.
    for (const QString& kept : {living, bare, word, huge, link, target + QStringLiteral("/raw-1.mp4")})
        EXPECT_TRUE(exists(kept)) << kept.toStdString();
    if (!foreign.isEmpty()) {
        EXPECT_TRUE(exists(foreign));
    }
    ::unlink(QFile::encodeName(link).constData());
}

TEST(Scratch, NoFolderOfAnEndedProcessOutlivesALaterStart)
{
    const test::TempDir cache;
    const QString base = scratchBase(cache.path());
    const Child removed = runChild("WritesAndRemovesAtExit", cache.path());
    EXPECT_EQ(removed.exitCode, 0);
    EXPECT_FALSE(exists(folderOf(base, removed.pid)));

    // The child ends normally with 0; what makes it stand for a crash is that nothing calls
    // Scratch::remove in it.
    const Child crashed = runChild("WritesAndEndsWithoutRemoving", cache.path());
    EXPECT_EQ(crashed.exitCode, 0);
    EXPECT_TRUE(exists(folderOf(base, crashed.pid)));

    // A third process plays the later start. runChild has waited for the one before, so that id
    // belongs to an ended process.
    EXPECT_EQ(runChild("RemoveStaleKeepsOwnFolder", cache.path()).exitCode, 0);
    EXPECT_FALSE(exists(folderOf(base, crashed.pid)));
}

TEST(Scratch, AnEntryThatIsNotOurFolderIsNeverUsed)
{
    const test::TempDir cache;
    const QString base = scratchBase(cache.path());
    ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("/target")));
    // The child puts the obstacle in place itself, because the folder name depends on an id that
    // is not known before it starts.
    EXPECT_EQ(runChild("RefusesALinkInItsPlace", cache.path()).exitCode, 0);
    // A file written through the link would have ended up here.
    EXPECT_TRUE(QDir(base + QStringLiteral("/target")).isEmpty());
    if (::geteuid() == 0) {
        EXPECT_EQ(runChild("RefusesAFolderOfAnotherUser", cache.path()).exitCode, 0);
    }
}

// Where the folder goes: the private cache folder on disk, else the temporary folder, else /tmp.
TEST(Scratch, TheFolderLivesInAPrivateCacheFolderOrElseInTheTemporaryFolder)
{
    const test::TempDir root;
    const QString home = root.path() + QStringLiteral("/home");
    const QString cache = root.path() + QStringLiteral("/cache");
    const QString temporary = root.path() + QStringLiteral("/tmp");
    const QString elsewhere = root.path() + QStringLiteral("/elsewhere");
    for (const QString& folder : {home, cache, temporary, elsewhere})
        ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QDir().mkpath(root.path() + QStringLiteral("/linked")));
    ASSERT_EQ(::symlink(QFile::encodeName(elsewhere).constData(),
                  QFile::encodeName(root.path() + QStringLiteral("/linked/kestrava")).constData()),
        0);
    ASSERT_TRUE(QDir().mkpath(root.path() + QStringLiteral("/open/kestrava")));
    // Set explicitly, so that the starting mode does not depend on the umask.
    ASSERT_EQ(::chmod(QFile::encodeName(root.path() + QStringLiteral("/open/kestrava")).constData(), 0755), 0);
    // A regular file: no folder can be created below it, so using it as cache or home folder makes
    // that choice fail.
    QFile blocker(root.path() + QStringLiteral("/blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));

    struct Case {
        const char* name;
        QString cacheHome; // empty: unset
        QString homeFolder;
        QString temporaryFolder;
        QString expected;
    };
    // A cache folder that is unset or relative leads to the default below the home folder. One
    // that is set but unusable leads straight to the temporary folder: the link case expects
    // `temporary` although `home` could be used.
    const std::vector<Case> cases = {
        {"the cache folder", cache, home, temporary, cache + QStringLiteral("/kestrava")},
        {"the default cache folder", {}, home, temporary, home + QStringLiteral("/.cache/kestrava")},
        {"a relative cache folder is ignored", QStringLiteral("cache"), home, temporary,
            home + QStringLiteral("/.cache/kestrava")},
        {"a too open folder is made private", root.path() + QStringLiteral("/open"), home, temporary,
            root.path() + QStringLiteral("/open/kestrava")},
        {"a link is never followed", root.path() + QStringLiteral("/linked"), home, temporary, temporary},
        {"no cache folder can be made", root.path() + QStringLiteral("/blocked"), root.path() + QStringLiteral("/blocked"),
            temporary, temporary},
        {"a missing temporary folder", root.path() + QStringLiteral("/blocked"), root.path() + QStringLiteral("/blocked"),
            root.path() + QStringLiteral("/missing"), QStringLiteral("/tmp")},
    };
    for (const Case& c : cases) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Otherwise a value set on the machine running the tests would leak into the case for the
        // default folder.
        environment.remove(QStringLiteral("XDG_CACHE_HOME"));
        if (!c.cacheHome.isEmpty())
            environment.insert(QStringLiteral("XDG_CACHE_HOME"), c.cacheHome);
        environment.insert(QStringLiteral("HOME"), c.homeFolder);
        environment.insert(QStringLiteral("TMPDIR"), c.temporaryFolder);
        environment.insert(QStringLiteral("KESTRAVA_SCRATCH_CHILD"), QStringLiteral("1"));
        // The child does the comparison, since only there is the process id at hand that completes
        // the folder name.
        environment.insert(QStringLiteral("KESTRAVA_SCRATCH_EXPECTED"), c.expected);
        EXPECT_EQ(runChild("LivesInTheExpectedFolder", environment).exitCode, 0) << c.name;
    }
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
}

// The cases below run only inside the child processes started above.
class ScratchInChild : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping in SetUp also keeps the test body from running, so a plain run of the whole
        // program does not plant links or folders.
        if (qEnvironmentVariable("KESTRAVA_SCRATCH_CHILD") != QLatin1String("1"))
            GTEST_SKIP() << "runs in a child process";
        // Only meaningful when childEnvironment set the variable. LivesInTheExpectedFolder runs
        // with it unset or relative and uses neither `base_` nor `own_`.
        base_ = scratchBase(qEnvironmentVariable("XDG_CACHE_HOME"));
        own_ = folderOf(base_, ::getpid());
    }

    // The caller has to put its obstacle at `own_` first. Scratch then has to fall back to a new
    // private folder beside it, in the same base.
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

// Also serves the parent tests as the later start that clears away what ended processes left.
TEST_F(ScratchInChild, RemoveStaleKeepsOwnFolder)
{
    // Creates the folder with a file in it, so that removeStale meets a filled folder carrying the
    // id of the running process.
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
    // Needs root rights, so the parent starts this case only as root.
    ASSERT_EQ(::chown(QFile::encodeName(own_).constData(), 65534, 65534), 0);
    expectPrivateFolderElsewhere();
    ::rmdir(QFile::encodeName(own_).constData());
}

TEST_F(ScratchInChild, LivesInTheExpectedFolder)
{
    const QString directory = Scratch::directory();
    EXPECT_EQ(directory, folderOf(qEnvironmentVariable("KESTRAVA_SCRATCH_EXPECTED"), ::getpid()));
    struct stat info { };
    ASSERT_EQ(::lstat(QFile::encodeName(QFileInfo(directory).absolutePath()).constData(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // The 0700 rule for the parent folder holds for a kestrava folder alone; a temporary folder
    // such as /tmp is shared and keeps its own mode.
    if (directory.endsWith(QStringLiteral("/kestrava/morvane-") + QString::number(::getpid()))) {
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
    ASSERT_EQ(::lstat(QFile::encodeName(directory).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    Scratch::remove();
}
