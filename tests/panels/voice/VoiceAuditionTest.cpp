/*
 * Plays voice previews from local HTTP and HTTPS servers through an engine with a null output, and
 * checks the size limit, the redirect rules and what happens to interrupted loads. Control goes in
 * through toggle and stop; results are read from the changed signal and from current, buffering
 * and failed. The preview helper follows one voice from loading to its end, while the last test
 * calls toggle itself because it cuts loads short. TlsSamples changes the default TLS
 * configuration of the whole process, so it has to exist before a preview connects to it.
 */
#include "panels/voice/VoiceAudition.h"

#include "base/Clock.h"
#include "fakes/AudioFixtures.h"
#include "fakes/FakeHttpServer.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/NullAudioOutput.h"
#include "support/Eventually.h"
#include "support/TempDir.h"

#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;

namespace {

// A real MP3 of `seconds`, made exactly `size` bytes long by an ID3v2 tag of padding in front.
std::string sampleOfSize(std::size_t size, double seconds = 0.3)
{
    // The tag takes what is left after the audio and the 10-byte ID3v2 header. The size asked for
    // must be at least the sum of those two, since this unsigned subtraction would wrap around
    // otherwise.
    const std::string mp3 = mp3File(sineTone(seconds, 44100, 2), 44100);
    const std::size_t tag = size - mp3.size() - 10;
    std::string out = "ID3";
    // Major version 4, revision 0, no flags.
    out += '\x04';
    out += '\x00';
    out += '\x00';
    // ID3v2 stores the tag length in four bytes of seven bits each, high bits clear. A length of
    // 300 becomes 0, 0, 2, 44, because 2 * 128 + 44 = 300. Plain eight-bit bytes would make a
    // decoder skip the wrong distance and miss the audio.
    for (const int shift : {21, 14, 7, 0})
        out += static_cast<char>((tag >> shift) & 0x7f);
    out.append(tag, '\0');
    return out + mp3;
}

// An https server on a loopback port with a certificate made for the test, which the process trusts while it
// lives. It answers each request on its own connection: "/hop/N" redirects to "/hop/N-1", "/hop/0" to
// "/sample.mp3", which answers `sample`.
class TlsSamples {
public:
    // Leaves made() false when the certificate cannot be created or the port cannot be opened, so
    // a test has to check made() before it uses url().
    explicit TlsSamples(std::string sample)
        : sample_(std::move(sample))
    {
        const QString key = dir_.file(QStringLiteral("key.pem"));
        const QString certificate = dir_.file(QStringLiteral("cert.pem"));
        // Needs the openssl program on the path. The certificate carries the loopback address as a
        // subject alternative name because clients connect by IP address, and the host check
        // compares against that entry.
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
            {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
                "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", certificate});
        made_ = openssl.waitForFinished(30000) && openssl.exitCode() == 0;
        if (!made_)
            return;
        QFile keyFile(key);
        QFile certificateFile(certificate);
        keyFile.open(QIODevice::ReadOnly);
        certificateFile.open(QIODevice::ReadOnly);
        const QSslCertificate own(&certificateFile, QSsl::Pem);
        QSslConfiguration server = QSslConfiguration::defaultConfiguration();
        server.setLocalCertificate(own);
        server.setPrivateKey(QSslKey(&keyFile, QSsl::Rsa, QSsl::Pem));
        server_.setSslConfiguration(server);
        // Saved before the certificate is added, so that the destructor can put back a default
        // without it.
        before_ = QSslConfiguration::defaultConfiguration();
        QSslConfiguration trusting = before_;
        trusting.addCaCertificate(own);
        // A new default reaches only sockets and requests configured afterwards.
        QSslConfiguration::setDefaultConfiguration(trusting);
        QObject::connect(&server_, &QTcpServer::pendingConnectionAvailable, &server_, [this] { accept(); });
        made_ = server_.listen(QHostAddress::LocalHost);
    }
    ~TlsSamples() { QSslConfiguration::setDefaultConfiguration(before_); }

    bool made() const { return made_; }
    QString url(const QString& path) const
    {
        return QStringLiteral("https://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
    }
    const QStringList& paths() const { return paths_; }

private:
    void accept()
    {
        // One signal may stand for several waiting connections, so the queue is drained until it
        // returns null.
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            // Lives on the heap because both handlers below share it beyond this call; the
            // disconnected handler frees it.
            auto* buffer = new QByteArray;
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                buffer->append(socket->readAll());
                // A request can arrive in pieces. Nothing is answered until the blank line that
                // ends the headers is in the buffer.
                if (!buffer->contains("\r\n\r\n"))
                    return;
                // The second word of the request line: "GET /hop/3 HTTP/1.1" gives "/hop/3".
                const QString path = QString::fromLatin1(buffer->split(' ').value(1));
                paths_.append(path);
                socket->write(answer(path));
                // Closes only after the pending answer is written, which keeps one request to a
                // connection.
                socket->disconnectFromHost();
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket, buffer] {
                delete buffer;
                socket->deleteLater();
            });
        }
    }

    QByteArray answer(const QString& path) const
    {
        // "/hop/2" leads to "/hop/1", then "/hop/0", then the sample, so starting at "/hop/N"
        // costs N + 1 redirects.
        if (path.startsWith(QLatin1String("/hop/"))) {
            const int left = path.mid(5).toInt();
            const QString next = left == 0 ? QStringLiteral("/sample.mp3") : QStringLiteral("/hop/%1").arg(left - 1);
            return "HTTP/1.1 302 Found\r\nLocation: " + next.toLatin1() + "\r\nContent-Length: 0\r\n\r\n";
        }
        if (path == QLatin1String("/sample.mp3"))
            return "HTTP/1.1 200 OK\r\nContent-Type: audio/mpeg\r\nContent-Length: "
                + QByteArray::number(qsizetype(sample_.size())) + "\r\n\r\n" + QByteArray::fromStdString(sample_);
        return "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";
    }

    TempDir dir_;
    std::string sample_;
    QSslServer server_;
    QSslConfiguration before_;
    QStringList paths_;
    bool made_ = false;
};

// Handed to VoiceAudition as a function, not as a finished engine. Each call makes a new engine.
std::shared_ptr<AudioEngine> silentEngine()
{
    return std::make_shared<AudioEngine>(std::make_unique<NullAudioOutput>(Clock::system()));
}

Voice sampled(const QString& id, const QString& url)
{
    return Voice{id, id, QStringLiteral("premade"), std::nullopt, QUrl(url)};
}

// What one preview went through: whether it played, and how it ended.
struct Outcome {
    bool played = false;
    std::optional<QString> failed;
};

// Runs one preview to its end. It expects loading to be still under way when toggle returns, and
// it waits up to 30 seconds for current to become empty, which happens after playing as well as
// after a failure.
Outcome preview(VoiceAudition& audition, const Voice& voice)
{
    Outcome outcome;
    // Connected before toggle so that no change is missed. A voice that is current and no longer
    // buffering counts as playing; a failed load never reaches that state.
    const QMetaObject::Connection watch = QObject::connect(&audition, &VoiceAudition::changed, [&] {
        if (audition.current() && !audition.buffering())
            outcome.played = true;
    });
    audition.toggle(voice);
    EXPECT_TRUE(audition.buffering());
    EXPECT_TRUE(eventually([&] { return !audition.current(); }, 30000));
    // The handler refers to the local outcome and must not outlive this call, as the audition is
    // reused for further previews.
    QObject::disconnect(watch);
    outcome.failed = audition.failed();
    return outcome;
}

const std::string contentType = "audio/mpeg";

} // namespace

TEST(VoiceAuditionTest, SamplesBelowTheLimitPlayAndOthersFail)
{
    FakeHttpServer server;
    // The limit itself is already too large: one byte less plays, exactly sampleLimit fails.
    server.on("GET", "/below.mp3", FakeResponse::bytes(sampleOfSize(VoiceAudition::sampleLimit - 1), contentType));
    server.on("GET", "/limit.mp3", FakeResponse::bytes(sampleOfSize(VoiceAudition::sampleLimit), contentType));
    // Labelled as audio but holding no MP3 data, so the content type alone does not make a sample
    // playable.
    server.on("GET", "/noise.mp3", FakeResponse::bytes(std::string(4000, '\x5a'), contentType));
    const QString base = QString::fromStdString(server.baseUrl());
    VoiceAudition audition(silentEngine);

    const struct {
        const char* path;
        bool plays;
    } cases[] = {
        {"/below.mp3", true},
        {"/limit.mp3", false},
        {"/missing.mp3", false},
        {"/noise.mp3", false},
    };
    // One audition serves all rows, so this also shows that a failure follows a successful preview
    // correctly.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const Outcome outcome = preview(audition, sampled(QStringLiteral("v"), base + QString::fromLatin1(c.path)));
        EXPECT_EQ(outcome.played, c.plays);
        EXPECT_EQ(outcome.failed, c.plays ? std::nullopt : std::optional(VoiceAudition::failure));
    }
    // The preview is fetched with a single request, and no cookie goes along.
    const auto asked = server.requests("GET", "/below.mp3");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FALSE(asked.front().hasHeader("cookie"));
}

TEST(VoiceAuditionTest, RedirectsOnlyToHttpsAndAtMostFive)
{
    TlsSamples tls(sampleOfSize(20000));
    ASSERT_TRUE(tls.made());
    FakeHttpServer server;
    // Counted with the first step: this one goes to "/hop/3", then 2, 1, 0 and the sample, which
    // makes five. Starting at "/hop/4" makes six.
    server.on("GET", "/to-https", FakeResponse::redirect(tls.url("/hop/3").toStdString()));
    server.on("GET", "/too-far", FakeResponse::redirect(tls.url("/hop/4").toStdString()));
    server.on("GET", "/to-http", FakeResponse::redirect(server.baseUrl() + "/sample.mp3"));
    server.on("GET", "/sample.mp3", FakeResponse::bytes(sampleOfSize(20000), contentType));
    const QString base = QString::fromStdString(server.baseUrl());
    VoiceAudition audition(silentEngine);

    // Five redirects: one to https, four more there, then the sample.
    EXPECT_EQ(preview(audition, sampled("v", base + "/to-https")).failed, std::nullopt);
    EXPECT_TRUE(tls.paths().contains("/sample.mp3"));
    // Six are too many.
    EXPECT_EQ(preview(audition, sampled("v", base + "/too-far")).failed, VoiceAudition::failure);
    // Still the one request from the first preview: the sixth redirect was received but not
    // followed.
    EXPECT_EQ(tls.paths().count("/sample.mp3"), 1);
    // A redirect to http is not followed.
    EXPECT_EQ(preview(audition, sampled("v", base + "/to-http")).failed, VoiceAudition::failure);
    EXPECT_TRUE(server.requests("GET", "/sample.mp3").empty());
}

TEST(VoiceAuditionTest, AStoppedOrReplacedPreviewWritesNothingWhenItsAnswerComes)
{
    FakeHttpServer server;
    FakeResponse slow = FakeResponse::bytes(sampleOfSize(20000), contentType);
    // Long enough for the next toggle to come before the answer, and well inside the 1200 ms waits
    // below.
    slow.delay = std::chrono::milliseconds(400);
    server.on("GET", "/slow.mp3", slow);
    // Five seconds of sound outlast the 1200 ms wait. A short tone would end within it and clear
    // current, which would look like a late answer taking over.
    server.on("GET", "/long.mp3", FakeResponse::bytes(sampleOfSize(200000, 5.0), contentType));
    const QString base = QString::fromStdString(server.baseUrl());
    VoiceAudition audition(silentEngine);
    int changes = 0;
    QObject::connect(&audition, &VoiceAudition::changed, [&] { ++changes; });

    // Cancelled while loading: the answer that comes later changes nothing.
    audition.toggle(sampled("a", base + "/slow.mp3"));
    // Toggling the voice that is already current stops it, even while it is loading.
    audition.toggle(sampled("a", base + "/slow.mp3"));
    EXPECT_FALSE(audition.current());
    const int afterStop = changes;
    // Here the wait is expected to run out: 1200 ms covers the delayed answer, and no change may
    // be signalled in that time.
    EXPECT_FALSE(eventually([&] { return changes != afterStop; }, 1200));
    // A cancelled load is not reported as a failure.
    EXPECT_FALSE(audition.failed());
    EXPECT_FALSE(audition.buffering());

    // A newer preview replaces one still loading; the older answer plays nothing.
    audition.toggle(sampled("a", base + "/slow.mp3"));
    audition.toggle(sampled("b", base + "/long.mp3"));
    ASSERT_TRUE(eventually([&] { return audition.current() == "b" && !audition.buffering(); }));
    EXPECT_FALSE(eventually([&] { return audition.current() != "b"; }, 1200)) << "the late answer for a";
    audition.stop();
    EXPECT_FALSE(audition.current());
}
