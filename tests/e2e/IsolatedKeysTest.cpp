// A snapshot run of the program on a session bus whose keyring holds the user's keys: the run neither reads nor
// sends them and never calls the Secret Service. Runs inside tests/support/with-keyring.sh.

#include "fakes/ElevenLabsFake.h"
#include "fakes/HostedServiceFake.h"
#include "fakes/OpenAICompatibleFake.h"
#include "fakes/WireText.h"
#include "support/TempDir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;

namespace {

struct StoredKey {
    QString account;
    std::string secret;
};

// Runs `program` to its end with `input` on standard input; its standard output, or none when it failed.
std::optional<QByteArray> run(const QString& program, const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return std::nullopt;
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

QStringList itemOf(const QString& account)
{
    return {QStringLiteral("xdg:schema"), QStringLiteral("app.kestrava.Kestrava"), QStringLiteral("account"), account};
}

// Every call on the session bus that reaches for the Secret Service: calls to it, and asking the bus for its owner
// or to start it.
class SecretServiceWatch {
public:
    SecretServiceWatch()
    {
        monitor_.setProcessChannelMode(QProcess::MergedChannels);
        monitor_.start(QStringLiteral("dbus-monitor"),
            {QStringLiteral("--session"), QStringLiteral("destination='org.freedesktop.secrets'"),
                QStringLiteral("arg0='org.freedesktop.secrets'"),
                QStringLiteral("path_namespace='/org/freedesktop/secrets'"),
                QStringLiteral("interface='org.freedesktop.Secret.Service'"),
                QStringLiteral("member='") + endMark + u'\''});
        monitor_.waitForStarted(10000);
    }
    ~SecretServiceWatch()
    {
        monitor_.terminate();
        monitor_.waitForFinished(5000);
    }

    // Waits until the monitor sees the bus: the bus takes its name once it has become a monitor.
    bool watching() { return seen("member=NameLost"); }

    // The calls seen up to now: a signal sent last marks the end, as the bus passes messages on in order.
    std::optional<QStringList> calls()
    {
        if (!run(QStringLiteral("dbus-send"),
                {QStringLiteral("--session"), QStringLiteral("--type=signal"), QStringLiteral("/"),
                    QStringLiteral("app.kestrava.Watch.") + endMark})
            || !seen(QStringLiteral("member=") + endMark))
            return std::nullopt;
        QStringList found;
        for (const QByteArray& line : output_.split('\n'))
            if (line.startsWith("method call"))
                found.append(QString::fromUtf8(line));
        return found;
    }

private:
    static inline const QString endMark = QStringLiteral("WatchEnds");

    bool seen(const QString& text)
    {
        QElapsedTimer waited;
        waited.start();
        while (!output_.contains(text.toUtf8()) && waited.elapsed() < 10000) {
            monitor_.waitForReadyRead(200);
            output_ += monitor_.readAll();
        }
        return output_.contains(text.toUtf8());
    }

    QProcess monitor_;
    QByteArray output_;
};

} // namespace

TEST(IsolatedKeys, ASnapshotRunNeitherReadsNorSendsTheKeysOfTheKeyring)
{
    const std::vector<StoredKey> keys{{QStringLiteral("elevenlabs-api-key"), ElevenLabsFake::key},
        {QStringLiteral("openAI-api-key"), OpenAICompatibleFake::key},
        {QStringLiteral("session-v1"), HostedServiceFake::token}};
    for (const StoredKey& key : keys) {
        ASSERT_TRUE(run(QStringLiteral("secret-tool"),
            QStringList{QStringLiteral("store"), QStringLiteral("--label=Kestrava")} + itemOf(key.account),
            QByteArray::fromStdString(key.secret)));
        ASSERT_EQ(run(QStringLiteral("secret-tool"), QStringList{QStringLiteral("lookup")} + itemOf(key.account)),
            QByteArray::fromStdString(key.secret))
            << "the keyring holds the key";
    }

    // Fakes that would take the stored keys: the voices of the account and the provider's answer.
    ElevenLabsFake elevenLabs;
    elevenLabs.setVoicePages({nlohmann::json::array({{{"voice_id", ElevenLabsFake::defaultVoice}, {"name", "Bella"},
        {"category", "premade"}, {"labels", nlohmann::json::object()}}})});
    OpenAICompatibleFake openAI{OpenAICompatibleFake::Flavour::openAI};
    openAI.reply(OpenAICompatibleFake::completion(R"({"steps": [{"index": 1, "caption": "Start here"}]})"));
    HostedServiceFake hosted;

    TempDir dir;
    for (const char* folder : {"config", "cache", "data"})
        QDir(dir.path()).mkpath(QString::fromLatin1(folder));
    dir.write(QStringLiteral("commands.txt"), "voices\nprovider openAI\nrevise Shorten the captions\n");
    // Only the snapshot mode isolates the run; the keys of the environment are not set.
    const ScopedEnvironment isolated("KESTRAVA_ISOLATED", std::nullopt);
    const ScopedEnvironment voiceKey("ELEVENLABS_API_KEY", std::nullopt);
    const ScopedEnvironment session("KESTRAVA_TEST_SESSION", std::nullopt);
    const ScopedEnvironment platform("QT_QPA_PLATFORM", std::nullopt);
    const ScopedEnvironment config("XDG_CONFIG_HOME", dir.fileStd(QStringLiteral("config")));
    const ScopedEnvironment cache("XDG_CACHE_HOME", dir.fileStd(QStringLiteral("cache")));
    const ScopedEnvironment data("XDG_DATA_HOME", dir.fileStd(QStringLiteral("data")));

    SecretServiceWatch watch;
    ASSERT_TRUE(watch.watching());
    QProcess program;
    program.setWorkingDirectory(dir.path());
    program.start(QStringLiteral("xvfb-run"),
        {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1920x1080x24 -nolisten tcp"),
            QStringLiteral("timeout"), QStringLiteral("300"), qEnvironmentVariable("KESTRAVA_PROGRAM"),
            QStringLiteral("--snapshot"), QStringLiteral("out.png"), QStringLiteral("--script=commands.txt")});
    ASSERT_TRUE(program.waitForStarted(10000));
    ASSERT_TRUE(program.waitForFinished(360000));
    const QString err = QString::fromUtf8(program.readAllStandardError());
    ASSERT_EQ(program.exitCode(), 0) << err.toStdString();
    const QStringList out = QString::fromUtf8(program.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);

    EXPECT_TRUE(out.contains(QStringLiteral("voices: 0, custom 0, models 0"))) << out.join(u'\n').toStdString();
    // Without a key the revision opens the AI settings in place of asking the provider.
    EXPECT_TRUE(out.contains(QStringLiteral("revision: idle, none"))) << out.join(u'\n').toStdString();
    for (FakeHttpServer* server : {&elevenLabs.server(), &openAI.server(), &hosted.server()})
        for (const RecordedRequest& request : server->requests()) {
            std::string sent = request.target + '\n' + request.body;
            for (const auto& [name, value] : request.headers)
                sent += '\n' + name + ": " + value;
            for (const StoredKey& key : keys)
                EXPECT_EQ(sent.find(key.secret), std::string::npos)
                    << request.method << ' ' << request.path << " carries the stored " << key.account.toStdString();
        }
    const std::optional<QStringList> calls = watch.calls();
    ASSERT_TRUE(calls) << "the bus monitor did not see its end mark";
    EXPECT_TRUE(calls->isEmpty()) << "the run reached for the Secret Service:\n" << calls->join(u'\n').toStdString();
}
