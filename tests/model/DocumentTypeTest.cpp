/*
 * Installs the desktop registration with the project's own script and asks the desktop's tools
 * what they make of it. Every command goes through one helper that points XDG_DATA_HOME at a
 * temporary folder, so the registration of the person running the tests stays out of it. Sample
 * documents go to a second folder. Each test gets fresh folders, so it has to install before it
 * asks anything.
 */
#include "model/ProjectFile.h"
#include "model/SampleProject.h"
#include "support/TempDir.h"

#include <QDateTime>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace kestrava {
namespace {

// The desktop registration installed into a private data folder, asked about through the desktop's own tools.
class DocumentTypeTest : public ::testing::Test {
protected:
    // Runs `program` with the private data folder, a GNOME desktop (whose file manager xdg-mime asks) and
    // this build folder, whose program the launcher names.
    QString run(const QString& program, const QStringList& arguments) const
    {
        QProcess process;
        // Starts from the caller's environment, so the tools are still found on the path; only the
        // three variables below are replaced.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), data_.path());
        environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
        environment.insert(QStringLiteral("KESTRAVA_BUILD_DIR"), QStringLiteral(KESTRAVA_BUILD_DIR));
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        // Waits up to 60 s. A timeout or a non-zero exit code fails the test, but the output is
        // still returned and the caller goes on.
        EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
        EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
        // Trimmed because the tools end their answer with a newline, which would break the exact
        // comparison with a type name.
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    void install() const { run(QStringLiteral(KESTRAVA_SOURCE_DIR "/scripts/install-desktop"), {}); }

    QString filetype(const QString& path) const
    {
        return run(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"), path});
    }

    // The name is used as given, so leaving out the extension gives a document that only its
    // content can identify.
    QString saved(const QString& name) const
    {
        ProjectFile project;
        project.script = SampleProject::script();
        const QString path = files_.file(name);
        project.writeBlocking(path);
        return path;
    }

    test::TempDir data_;
    test::TempDir files_;
};

TEST_F(DocumentTypeTest, SavedDocumentsAreProjects)
{
    install();
    EXPECT_EQ(filetype(saved(QStringLiteral("Launch.kestrava"))), QStringLiteral("application/x-kestrava"));
    // Renamed without its extension, a document is still known by its first line.
    EXPECT_EQ(filetype(saved(QStringLiteral("Launch"))), QStringLiteral("application/x-kestrava"));
    // The counterpart of the check above: starting with the word alone must not turn plain text
    // into a project.
    EXPECT_NE(filetype(files_.write(QStringLiteral("notes.txt"), "KESTRAVA is a word\n")),
        QStringLiteral("application/x-kestrava"));
}

TEST_F(DocumentTypeTest, TheLauncherOpensProjects)
{
    install();
    const QString launcher = data_.file(QStringLiteral("applications/kestrava.desktop"));
    // The exit code check inside the helper is the assertion here; the output isn't needed.
    run(QStringLiteral("desktop-file-validate"), {launcher});
    EXPECT_TRUE(QFileInfo::exists(data_.file(QStringLiteral("icons/hicolor/scalable/apps/kestrava.svg"))));
    EXPECT_TRUE(run(QStringLiteral("gio"), {QStringLiteral("mime"), QStringLiteral("application/x-kestrava")})
                    .contains(QStringLiteral("kestrava.desktop")));
}

TEST_F(DocumentTypeTest, InstallingAgainChangesNothing)
{
    install();
    const QStringList installed{QStringLiteral("mime/mime.cache"), QStringLiteral("mime/packages/kestrava.xml"),
        QStringLiteral("applications/kestrava.desktop"), QStringLiteral("applications/mimeinfo.cache")};
    std::vector<QDateTime> before;
    // Taken before the second install and in the order of the list, so that index i below compares
    // a file with itself.
    for (const QString& name : installed)
        before.push_back(QFileInfo(data_.file(name)).lastModified());
    install();
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(QFileInfo(data_.file(installed[static_cast<int>(i)])).lastModified(), before[i])
            << installed[static_cast<int>(i)].toStdString();
}

} // namespace
} // namespace kestrava
