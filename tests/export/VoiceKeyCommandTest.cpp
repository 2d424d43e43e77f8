#include "ProgramRun.h"
#include "support/TempDir.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

using namespace kestrava;
using test::ProgramRun;

namespace {

const QByteArray saved = "Saved the ElevenLabs key to the keychain.\n";
const QByteArray configured = "The ElevenLabs key is already configured.\n";
const QByteArray noKey = "The ElevenLabs key was not saved: no key on standard input.\n";
const QByteArray refused = "The ElevenLabs key was not saved: the keychain refused it.\n";

// The stored key as the keyring's own tool finds it, or none.
std::optional<QByteArray> storedKey()
{
    QProcess lookup;
    lookup.start(QStringLiteral("secret-tool"),
        {"lookup", "xdg:schema", "app.kestrava.Kestrava", "account", "elevenlabs-api-key"});
    lookup.waitForFinished();
    if (lookup.exitCode() != 0)
        return std::nullopt;
    return lookup.readAllStandardOutput();
}

ProgramRun storeKey(const QByteArray& input, const QStringList& more = {})
{
    return ProgramRun::of(QStringList{"--store-voice-key"} + more, input);
}

} // namespace

TEST(VoiceKeyCommand, EveryOutcomeInTurn)
{
    struct Case {
        const char* name;
        QByteArray input;
        int status;
        QByteArray out, err;
        std::optional<QByteArray> stored;
    };
    const std::vector<Case> cases = {
        {"no input", "", 1, "", noKey, std::nullopt},
        {"only blanks and line feeds", " \t\r\n \n", 1, "", noKey, std::nullopt},
        {"surrounding blanks go, inner ones stay", "  sk one\ttwo \n", 0, saved, "", "sk one\ttwo"},
        {"the same key again", "sk one\ttwo", 0, configured, "", "sk one\ttwo"},
        {"a blank input leaves the stored key", "\n", 1, "", noKey, "sk one\ttwo"},
        {"a different key replaces it", "xi-second\n", 0, saved, "", "xi-second"},
        {"invalid UTF-8 becomes replacement characters",
            "ab\xff"
            "cd\n",
            0, saved, "",
            "ab\xef\xbf\xbd"
            "cd"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = storeKey(c.input);
        EXPECT_EQ(run.status, c.status) << c.name;
        EXPECT_EQ(run.out, c.out) << c.name;
        EXPECT_EQ(run.err, c.err) << c.name;
        EXPECT_EQ(storedKey(), c.stored) << c.name;
    }
}

TEST(VoiceKeyCommand, KeyOptionWinsOverAnExport)
{
    const test::TempDir folder;
    const ProgramRun run = storeKey("xi-third", {"--export", folder.file("never.mp4")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, saved);
    EXPECT_EQ(storedKey(), QByteArray("xi-third"));
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST(VoiceKeyCommand, UnreachableKeyringRefusesTheKey)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kestrava-bus");
    environment.remove("DISPLAY");
    const ProgramRun run = ProgramRun::of({"--store-voice-key"}, "xi-fourth\n", environment);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.endsWith(refused)) << run.err.toStdString();
}

TEST(OtherRoads, ExplainThemselvesOnTheirStreams)
{
    const ProgramRun help = ProgramRun::of({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains("--export PATH")) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains("--store-voice-key")) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains("--snapshot OUT.png [--script=FILE] [--onboarding]")) << help.out.toStdString();

    const ProgramRun missing = ProgramRun::of({"--export"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.out, "");
    EXPECT_TRUE(missing.err.startsWith("kestrava: --export needs the path of the movie to write.\n"))
        << missing.err.toStdString();

    QProcessEnvironment headless = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        headless.remove(name);
    const ProgramRun windows = ProgramRun::of({}, {}, headless);
    EXPECT_EQ(windows.status, 1);
    EXPECT_TRUE(windows.err.contains("need a display")) << windows.err.toStdString();
}
