/*
 * Checks how VoiceSynthesizer::voices turns a paged reply into one sorted list without duplicates,
 * and how it stops when the paging or the JSON is broken. A test sets up an ElevenLabsFake first,
 * then calls load or loadError, which send their requests to that fake; afterwards the fake's
 * recorded requests show which pages were asked for. The last two tests need no server: they check
 * which preview addresses are accepted and which voice is suggested from a list.
 */
#include "support/AwaitResult.h"
#include "fakes/ElevenLabsFake.h"
#include "speech/VoiceSynthesizer.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

using namespace kestrava;
using kestrava::test::ElevenLabsFake;
using kestrava::test::FakeResponse;
using nlohmann::json;

namespace {

// A full voice entry whose null preview and description must not make the page unreadable. The
// accent label is what later shows up as the voice's detail, here "american".
json item(const std::string& id, const std::string& name, const std::string& category)
{
    return {{"voice_id", id}, {"name", name}, {"category", category}, {"labels", {{"accent", "american"}}},
        {"preview_url", nullptr}, {"description", nullptr}, {"fine_tuning", {{"state", {}}}}};
}

std::vector<Voice> load()
{
    return kestrava::test::awaitResult(VoiceSynthesizer::voices(QString::fromLatin1(ElevenLabsFake::key), {}));
}

// Turns the outcome into text so that success and failure fit one comparison. An exception other
// than VoiceError passes through and fails the calling test.
QString loadError()
{
    try {
        load();
    } catch (const VoiceError& error) {
        return error.description();
    }
    return QStringLiteral("no error");
}

std::vector<QString> names(const std::vector<Voice>& voices)
{
    std::vector<QString> result;
    for (const Voice& voice : voices)
        result.push_back(voice.name);
    return result;
}

} // namespace

TEST(VoiceList, PagesAreFollowedDuplicatesDroppedAndSorted)
{
    ElevenLabsFake fake;
    json aria = item("v-aria", "Aria", "premade");
    aria["preview_url"] = "https://storage.googleapis.com/eleven-public-prod/premade/voices/aria.mp3";
    // Has the least an entry may carry. The null name falls back to the id and the missing
    // category becomes "custom", while detail and preview stay unset.
    json bare = {{"voice_id", "v-bare"}, {"name", nullptr}, {"labels", json::object()}};
    // v-10 comes on both pages, and the first one wins, so it stays "Voice 10" and cloned.
    fake.setVoicePages({json::array({item("v-10", "Voice 10", "cloned"), aria}),
        json::array({item("v-9", "voice 9", "generated"), item("v-10", "Other name", "premade"), bare})});

    const std::vector<Voice> voices = load();
    // Aria comes last because premade voices follow the user's own, although its name would sort
    // first. Within a group, case is ignored and digits compare as numbers: 9 comes before 10,
    // where plain text order would put "10" first.
    EXPECT_EQ(names(voices),
        (std::vector<QString>{
            QStringLiteral("v-bare"), QStringLiteral("voice 9"), QStringLiteral("Voice 10"), QStringLiteral("Aria")}));
    EXPECT_EQ(voices[0],
        (Voice{
            QStringLiteral("v-bare"), QStringLiteral("v-bare"), QStringLiteral("custom"), std::nullopt, std::nullopt}));
    EXPECT_EQ(voices[2].category, QStringLiteral("cloned"));
    EXPECT_EQ(voices[2].detail, QStringLiteral("american"));
    EXPECT_EQ(voices[3].preview,
        QUrl(QStringLiteral("https://storage.googleapis.com/eleven-public-prod/premade/voices/aria.mp3")));
    EXPECT_EQ(VoiceSynthesizer::suggestedVoice(voices)->id, QStringLiteral("v-aria"));

    const auto sent = fake.requests("GET", "/v2/voices");
    // Stops the test before the indexing below if a page was not fetched.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].target, "/v2/voices?page_size=100");
    EXPECT_EQ(sent[1].target, "/v2/voices?page_size=100&next_page_token=page-1");
    EXPECT_EQ(sent[1].header("xi-api-key"), ElevenLabsFake::key);
}

TEST(VoiceList, BrokenPagingAndUnreadablePagesFail)
{
    const QString rest
        = QStringLiteral("ElevenLabs request failed: Couldn’t load the rest of the voice list. Reload voices.");
    const QString unreadable = QStringLiteral("ElevenLabs request failed: The voice list could not be read.");
    // An unset expected text stands for success. When has_more is true, a page without a usable
    // token fails the whole load instead of returning a short list; when has_more is false or
    // absent, the list ends there and a leftover token is ignored. A wrong type in one voice makes
    // the whole page unreadable.
    const std::vector<std::pair<std::string, QString>> cases{
        {R"({"voices":[{"voice_id":"a"}],"has_more":true,"next_page_token":null})", rest},
        {R"({"voices":[{"voice_id":"a"}],"has_more":true,"next_page_token":""})", rest},
        {R"({"voices":[{"voice_id":"a"}],"has_more":false,"next_page_token":"t"})", QString()},
        {R"({"voices":[{"voice_id":"a"}]})", QString()},
        {R"({"voices":[{"voice_id":"a","name":7}]})", unreadable},
        {R"({"voices":[{"voice_id":"a","labels":{"accent":["x"]}}]})", unreadable},
        {R"({"voices":[{"name":"no id"}]})", unreadable},
        {R"({"voices":{}})", unreadable},
        {R"({"voices":[)", unreadable},
        // 140 KB nested 70,000 deep, which overflowed the stack while it was read.
        {R"({"voices":[{"labels":)" + std::string(70'000, '[') + std::string(70'000, ']') + R"(,"voice_id":"a"}]})",
            unreadable},
    };
    for (const auto& [body, expected] : cases) {
        ElevenLabsFake fake;
        fake.server().on("GET", "/v2/voices", FakeResponse::json(body));
        EXPECT_EQ(expected.isEmpty() ? QStringLiteral("no error") : expected, loadError()) << body;
    }
}

TEST(VoiceList, ReusedTokenAndEndlessPagingStop)
{
    ElevenLabsFake fake;
    // Hands out a new token and a new voice with each reply: no token gives v0 and token 1, token
    // 1 gives v1 and token 2, and so on. Neither a repeated token nor a missing one can end this,
    // so the page limit has to.
    fake.server().on("GET", "/v2/voices", [](const kestrava::test::RecordedRequest& request) {
        const auto token = request.query.find("next_page_token");
        const int page = token == request.query.end() ? 0 : std::stoi(token->second);
        const json reply{{"voices", json::array({item("v" + std::to_string(page), "V", "premade")})},
            {"has_more", true}, {"next_page_token", std::to_string(page + 1)}};
        return FakeResponse::json(reply.dump());
    });
    EXPECT_EQ(loadError(),
        QStringLiteral("ElevenLabs request failed: Couldn’t load the rest of the voice list. Reload voices."));
    EXPECT_EQ(fake.requests("GET", "/v2/voices").size(), std::size_t(VoiceSynthesizer::pageLimit));

    // Built while the first fake is still alive; the next load goes to this newer one, as its own
    // request count shows.
    ElevenLabsFake repeating;
    repeating.server().on(
        "GET", "/v2/voices", FakeResponse::json(R"({"voices":[],"has_more":true,"next_page_token":"same"})"));
    EXPECT_EQ(loadError(),
        QStringLiteral("ElevenLabs request failed: Couldn’t load the rest of the voice list. Reload voices."));
    // The first request has no token and receives "same"; the second sends "same" and receives it
    // again, which ends the load before a third request.
    EXPECT_EQ(repeating.requests("GET", "/v2/voices").size(), 2u);
}

TEST(VoiceList, PreviewAllowList)
{
    // The scheme must be https, the port 443 if given, and no user name may be present. Host names
    // match regardless of case, and a subdomain counts only after a dot: cdn.elevenlabs.io passes,
    // while evilelevenlabs.io merely ends in the same letters.
    const std::vector<std::pair<const char*, bool>> cases{
        {"https://storage.googleapis.com/eleven-public-prod/a.mp3", true},
        {"https://elevenlabs.io/preview.mp3", true},
        {"https://CDN.ElevenLabs.IO/preview.mp3", true},
        {"https://cdn.elevenlabs.io:443/preview.mp3", true},
        {"http://elevenlabs.io/preview.mp3", false},
        {"https://elevenlabs.io:8443/preview.mp3", false},
        {"https://user@elevenlabs.io/preview.mp3", false},
        {"https://user:pw@elevenlabs.io/preview.mp3", false},
        {"https://evilelevenlabs.io/preview.mp3", false},
        {"https://elevenlabs.io.evil.com/preview.mp3", false},
        {"https://storage.googleapis.com.evil.com/a.mp3", false},
        {"ftp://elevenlabs.io/a.mp3", false},
        {"not a url", false},
    };
    for (const auto& [text, allowed] : cases)
        EXPECT_EQ(Voice::sampleURL(QString::fromLatin1(text)).has_value(), allowed) << text;
    EXPECT_FALSE(Voice::sampleURL(std::nullopt));
}

TEST(VoiceList, SuggestionPrefersTheHouseVoiceAmongPremades)
{
    const auto voice = [](const char* id, const char* category) {
        return Voice{QString::fromLatin1(id), QString::fromLatin1(id), QString::fromLatin1(category), {}, {}};
    };
    // The house voice wins although another premade voice precedes it in the list.
    EXPECT_EQ(VoiceSynthesizer::suggestedVoice({voice("a", "premade"), voice("sxx2Y0PsCvTSFNV4c0Dj", "premade")})->id,
        QStringLiteral("sxx2Y0PsCvTSFNV4c0Dj"));
    // The id alone is not enough: as a cloned voice it loses to the premade "b". With no premade
    // voice at all, as in the next check, there is no suggestion.
    EXPECT_EQ(VoiceSynthesizer::suggestedVoice({voice("sxx2Y0PsCvTSFNV4c0Dj", "cloned"), voice("b", "premade")})->id,
        QStringLiteral("b"));
    EXPECT_FALSE(VoiceSynthesizer::suggestedVoice({voice("a", "cloned"), voice("b", "custom")}));
}
