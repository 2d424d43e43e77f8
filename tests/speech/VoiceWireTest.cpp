/*
 * Checks what VoiceSynthesizer puts on the wire and how it reports what comes back. speechRequest
 * builds the address and body, send adds the key and returns the raw reply, and any refusal tested
 * here ends in a VoiceError whose description is shown to the user. sendError catches that error
 * for comparison. Requests take their base address from ElevenLabs::url when they are built, so a
 * fake has to exist before the request does. Cancellation is kept apart from these failures and
 * has its own exception.
 */
#include "support/AwaitResult.h"
#include "base/Cancelled.h"
#include "fakes/ElevenLabsFake.h"
#include "speech/ElevenLabs.h"
#include "speech/VoiceSynthesizer.h"

#include <QCoro/QCoroTask>
#include <QTimer>

#include <gtest/gtest.h>

using namespace kestrava;
using kestrava::test::ElevenLabsFake;
using kestrava::test::FakeResponse;
using nlohmann::json;

namespace {

QByteArray sendSpeech(const QString& voice, const QString& model, const QString& before, const QString& after,
    const QString& key = QString::fromLatin1(ElevenLabsFake::key))
{
    HttpRequest request = VoiceSynthesizer::speechRequest(QStringLiteral("Hello there."), voice, model, before, after);
    return kestrava::test::awaitResult(VoiceSynthesizer::send(std::move(request), key, {}));
}

VoiceError sendError(HttpRequest request, const QString& key = QString::fromLatin1(ElevenLabsFake::key))
{
    try {
        kestrava::test::awaitResult(VoiceSynthesizer::send(std::move(request), key, {}));
    } catch (const VoiceError& error) {
        return error;
    }
    ADD_FAILURE() << "the request succeeded";
    return VoiceError(VoiceError::Kind::noOutput);
}

HttpRequest modelsRequest()
{
    HttpRequest request;
    request.url = ElevenLabs::url(QStringLiteral("/v1/models"));
    return request;
}

} // namespace

TEST(VoiceWire, SpeechRequestCarriesKeyJsonAndContextByModel)
{
    struct Case {
        const char* model;
        const char* before;
        const char* after;
        json body;
    };
    // The neighbouring lines travel as previous_text and next_text. A line with nothing before it
    // leaves previous_text out instead of sending it blank, and eleven_v3 gets neither field even
    // when both texts are given.
    const std::vector<Case> cases{
        {"eleven_multilingual_v2", "Before.", "After.",
            {{"text", "Hello there."}, {"model_id", "eleven_multilingual_v2"}, {"previous_text", "Before."},
                {"next_text", "After."}}},
        {"eleven_flash_v2_5", "", "After.",
            {{"text", "Hello there."}, {"model_id", "eleven_flash_v2_5"}, {"next_text", "After."}}},
        {"eleven_v3", "Before.", "After.", {{"text", "Hello there."}, {"model_id", "eleven_v3"}}},
    };
    ElevenLabsFake fake;
    for (const Case& c : cases) {
        const QByteArray reply = sendSpeech(QString::fromLatin1(ElevenLabsFake::defaultVoice),
            QString::fromLatin1(c.model), QString::fromLatin1(c.before), QString::fromLatin1(c.after));
        EXPECT_TRUE(json::parse(reply.toStdString()).contains("audio_base64")) << c.model;
    }
    const auto sent
        = fake.requests("POST", std::string("/v1/text-to-speech/") + ElevenLabsFake::defaultVoice + "/with-timestamps");
    // The loop below pairs request i with case i, which holds only if each case sent exactly one
    // request.
    ASSERT_EQ(sent.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(sent[i].target,
            std::string("/v1/text-to-speech/") + ElevenLabsFake::defaultVoice
                + "/with-timestamps?output_format=mp3_44100_128");
        EXPECT_EQ(sent[i].header("xi-api-key"), ElevenLabsFake::key);
        EXPECT_EQ(sent[i].header("content-type"), "application/json");
        // Compares parsed JSON, so the order of the fields does not matter, but an extra field
        // would fail.
        EXPECT_EQ(json::parse(sent[i].body), cases[i].body) << cases[i].model;
    }
}

TEST(VoiceWire, VoiceIdIsOneEncodedPathSegment)
{
    ElevenLabsFake fake;
    // The fake finds its route by the decoded path, while the recorded target keeps the encoded
    // form; that is why the route says a/b and the check further down a%2Fb.
    fake.server().on("POST", "/v1/text-to-speech/a/b/with-timestamps", FakeResponse::json("{}"));
    // Built but not sent. Unencoded, the slashes would add path segments, "?" would start the
    // query and "#" would cut off the rest, including the output format.
    const HttpRequest request = VoiceSynthesizer::speechRequest(
        QStringLiteral("Hi"), QStringLiteral("../v1/user?x=1#"), QStringLiteral("m"), {}, {});
    EXPECT_EQ(request.url.toString(QUrl::FullyEncoded).toStdString(),
        fake.server().baseUrl()
            + "/v1/text-to-speech/..%2Fv1%2Fuser%3Fx%3D1%23/with-timestamps?output_format=mp3_44100_128");
    kestrava::test::awaitResult(VoiceSynthesizer::send(
        VoiceSynthesizer::speechRequest(QStringLiteral("Hi"), QStringLiteral("a/b"), QStringLiteral("m"), {}, {}),
        QString::fromLatin1(ElevenLabsFake::key), {}));
    const auto sent = fake.server().requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].target, "/v1/text-to-speech/a%2Fb/with-timestamps?output_format=mp3_44100_128");

    // Encoding cannot help with the dot names: URL handling treats them as steps within the path,
    // even when the dots are percent-encoded. Such ids are therefore refused while the request is
    // being built.
    for (const char* id : {"", ".", ".."}) {
        try {
            VoiceSynthesizer::speechRequest(QStringLiteral("Hi"), QString::fromLatin1(id), QStringLiteral("m"), {}, {});
            ADD_FAILURE() << "accepted the voice id '" << id << "'";
        } catch (const VoiceError& error) {
            EXPECT_EQ(error.description(), QStringLiteral("ElevenLabs request failed: the voice ID is not valid"));
        }
    }
}

TEST(VoiceWire, RefusalsBecomeTheServiceMessageOrTheStatus)
{
    struct Case {
        FakeResponse answer;
        const char* description;
    };
    // A readable message is passed on as it is, unless it speaks of payment or an invoice in any
    // letter case; then the billing hint replaces it, whatever the status. Without a readable
    // message the status number is shown. 201 is refused although it is a success code with valid
    // JSON, and 302 is reported instead of followed.
    const std::vector<Case> cases{
        {ElevenLabsFake::error(401, "invalid_api_key", "Invalid API key"),
            "ElevenLabs request failed: Invalid API key"},
        {ElevenLabsFake::error(402, "payment_required", "PAYMENT is overdue on this workspace."),
            "ElevenLabs request failed: Check billing in ElevenLabs, then retry voiceover."},
        {FakeResponse::json(R"({"detail":"Your Invoice is unpaid"})", 400),
            "ElevenLabs request failed: Check billing in ElevenLabs, then retry voiceover."},
        {FakeResponse::bytes("<html>Internal Server Error</html>", "text/html", 500),
            "ElevenLabs request failed: HTTP 500"},
        {FakeResponse::json(R"({"detail":"Too many concurrent requests"})", 429),
            "ElevenLabs request failed: Too many concurrent requests"},
        {FakeResponse::json(R"({"detail":42})", 400), "ElevenLabs request failed: HTTP 400"},
        {FakeResponse::json(R"([{"detail":"array"}])", 404), "ElevenLabs request failed: HTTP 404"},
        {FakeResponse::json(R"([{"id":"m"}])", 201), "ElevenLabs request failed: HTTP 201"},
        {FakeResponse::redirect("/v1/elsewhere"), "ElevenLabs request failed: HTTP 302"},
    };
    for (const Case& c : cases) {
        ElevenLabsFake fake;
        fake.server().on("GET", "/v1/models", c.answer);
        EXPECT_EQ(sendError(modelsRequest()).description().toStdString(), c.description);
        // Confirms that the redirect's target was not requested.
        EXPECT_TRUE(fake.requests("GET", "/v1/elsewhere").empty());
    }
}

TEST(VoiceWire, WrongKeyIsRefusedByTheServiceAndUnsendableKeysNeverLeave)
{
    ElevenLabsFake fake;
    // This key is well formed, so it is sent and the service itself turns it down.
    EXPECT_EQ(sendError(modelsRequest(), QStringLiteral("sk_wrong")).description(),
        QStringLiteral("ElevenLabs request failed: Invalid API key"));
    ASSERT_EQ(fake.requests("GET", "/v1/models").size(), 1u);
    EXPECT_EQ(fake.requests("GET", "/v1/models")[0].header("xi-api-key"), "sk_wrong");

    // The line break would end the header and begin another one. The request must fail before it
    // is sent, as a VoiceError, and without the key in a text the user may see or copy.
    const VoiceError error
        = sendError(modelsRequest(), QString::fromLatin1(ElevenLabsFake::key) + QStringLiteral("\r\nX-Evil: 1"));
    EXPECT_EQ(error.kind(), VoiceError::Kind::api);
    EXPECT_FALSE(error.description().contains(QLatin1String(ElevenLabsFake::key)));
    // Still the one request made with the wrong key.
    EXPECT_EQ(fake.requests("GET", "/v1/models").size(), 1u);
}

TEST(VoiceWire, UnreachableServiceIsAnApiErrorAndCancellationIsNot)
{
    {
        ElevenLabsFake fake;
        // Stopped before the request is sent, so the connection itself fails and there is no
        // status or body to report.
        fake.server().stop();
        EXPECT_EQ(sendError(modelsRequest()).kind(), VoiceError::Kind::api);
    }
    ElevenLabsFake fake;
    FakeResponse slow = FakeResponse::json("[]");
    slow.delay = std::chrono::milliseconds(800);
    fake.server().on("GET", "/v1/models", slow);
    std::stop_source stop;
    // Fires while awaitResult waits, as a QTimer needs a running event loop. At 100 ms the request
    // is under way and the reply, held back for 800 ms, has not come, so the stop arrives in the
    // middle of the transfer.
    QTimer::singleShot(100, [&] { stop.request_stop(); });
    EXPECT_THROW(kestrava::test::awaitResult(VoiceSynthesizer::send(
                     modelsRequest(), QString::fromLatin1(ElevenLabsFake::key), stop.get_token())),
        Cancelled);
}

TEST(VoiceWire, ServiceMessageReading)
{
    // The text may sit in detail itself or in detail.message. Another type, a missing field, a
    // reply that is not an object or not JSON gives nullopt and no exception, which lets the
    // caller fall back to the status.
    const std::vector<std::pair<const char*, std::optional<QString>>> cases{
        {R"({"detail":{"status":"x","message":"Quota exceeded."}})", QStringLiteral("Quota exceeded.")},
        {R"({"detail":"Plain text"})", QStringLiteral("Plain text")},
        {R"({"detail":{"message":7}})", std::nullopt},
        {R"({"detail":null})", std::nullopt},
        {R"({"error":"x"})", std::nullopt},
        {R"("detail")", std::nullopt},
        {"not json", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [body, expected] : cases)
        EXPECT_EQ(VoiceSynthesizer::message(QByteArray(body)), expected) << body;
}
