/*
 * Starts the loopback servers a case asks for by name and reads back what they were sent. The
 * constructor turns each name into a Fake, which stocks one server with its canned answers and
 * holds it in a variant. Its http() then gives the FakeHttpServer beneath whichever kind it is, so
 * requests() and siteAddress() need not know the kind. The map owns the fakes, so the servers and
 * their addresses last as long as the LoopbackFakes object.
 */
#include "LoopbackFakes.h"

#include "fakes/AnthropicFake.h"
#include "fakes/AudioFixtures.h"
#include "fakes/ElevenLabsFake.h"
#include "fakes/HostedServiceFake.h"
#include "fakes/OpenAICompatibleFake.h"
#include "support/PageFixture.h"

#include <stdexcept>
#include <type_traits>
#include <variant>

namespace kestrava::test {

namespace {

// The account the cases see: two premade voices (the fixed speaker first) and one of the user's own, with samples
// on the fake itself, which the program does not take as sample addresses; two speech models; and the fixed
// speaker's speech as a real MP3 of 1.2 seconds with its character times.
std::unique_ptr<ElevenLabsFake> stockedElevenLabs()
{
    auto fake = std::make_unique<ElevenLabsFake>();
    // The sample links are built from the fake's own address, so the fake has to exist first;
    // "rachel-e2e" becomes baseUrl + "/samples/rachel-e2e.mp3".
    const std::string samples = fake->server().baseUrl() + "/samples/";
    const auto voice = [&](const char* id, const char* name, const char* category, nlohmann::json labels) {
        return nlohmann::json{{"voice_id", id}, {"name", name}, {"category", category}, {"labels", labels},
            {"preview_url", samples + id + ".mp3"}};
    };
    // The outer braces list pages and the array is one page, so all three voices arrive together.
    fake->setVoicePages({nlohmann::json::array({
        voice(ElevenLabsFake::defaultVoice, "Bella", "premade", {{"accent", "american"}}),
        voice("rachel-e2e", "Rachel", "premade", {{"accent", "american"}}),
        voice("studio-e2e", "Studio Clone", "cloned", nlohmann::json::object()),
    })});
    fake->setModels(nlohmann::json::array({
        {{"model_id", "eleven_multilingual_v2"}, {"name", "Eleven Multilingual v2"}, {"can_do_text_to_speech", true}},
        {{"model_id", "eleven_flash_v2_5"}, {"name", "Eleven Flash v2.5"}, {"can_do_text_to_speech", true}},
    }));
    // The closing 1.2 repeats the length of the tone; change both together, or the character times
    // no longer fit the audio.
    fake->setSpeech(ElevenLabsFake::defaultVoice, mp3File(sineTone(1.2, 44100, 2), 44100), 1.2);
    fake->setMusic(mp3File(sineTone(6.0, 44100, 2, 220, 0.2F), 44100));
    return fake;
}

// The hosted writer's storyboard for the product page and for a walkthrough of three scenes of the "Velmora"
// product, and its answer to "Edit with AI": a new first caption.
std::unique_ptr<HostedServiceFake> stockedHosted()
{
    using nlohmann::json;
    auto fake = std::make_unique<HostedServiceFake>();
    fake->setVideo({{"description", "Ledgerly sends, chases and reports your invoices."}, {"opening", "Meet Ledgerly"},
        {"scenes",
            json::array(
                {{{"index", 1}, {"caption", "Invoices in one click"}, {"narration", "Send an invoice in one click."}},
                    {{"index", 2}, {"caption", "Reports that write themselves"},
                        {"narration", "Reports arrive every Monday."}},
                    {{"index", 3}, {"caption", "Get paid on time"},
                        {"narration", "Reminders go out before the due date."}, {"evidence", "result"}}})},
        {"closing", "Try Ledgerly today"}, {"template", "rush"}});
    // These scenes count from 0 and have an empty opening and closing, whereas the product page's
    // scenes count from 1 and have both.
    fake->setVideo("Velmora",
        {{"description", "Velmora starts a project in two clicks."}, {"opening", ""},
            {"scenes",
                json::array({{{"index", 0}, {"caption", "Your dashboard"}, {"narration", "Start on the dashboard."}},
                    {{"index", 1}, {"caption", "Open a new project"}, {"narration", "Open a new project."}},
                    {{"index", 2}, {"caption", "Name it and save"}, {"narration", "Name it and save it."}}})},
            {"closing", ""}, {"template", "stack"}});
    fake->setPlanAnswer(R"({"steps": [{"index": 1, "caption": "Start here"}]})");
    return fake;
}

// The product page of the creation cases.
std::unique_ptr<FakeHttpServer> productSite()
{
    auto site = std::make_unique<FakeHttpServer>();
    site->on("GET", "/product", FakeResponse::bytes(pageFixture(QStringLiteral("product.html")), "text/html"));
    return site;
}

} // namespace

// Holds exactly one started server. The variant begins as a null ElevenLabsFake pointer, but the
// constructor either assigns a server or throws, so http() never meets a null pointer.
struct LoopbackFakes::Fake {
    using Provider = OpenAICompatibleFake::Flavour;
    std::variant<std::unique_ptr<ElevenLabsFake>, std::unique_ptr<OpenAICompatibleFake>, std::unique_ptr<AnthropicFake>,
        std::unique_ptr<HostedServiceFake>, std::unique_ptr<FakeHttpServer>>
        server;

    explicit Fake(const QString& name)
    {
        // Names match exactly, case included: "openai" is known, "openAI" throws. A throw here
        // leaves the LoopbackFakes constructor too, and the fakes already in its map are destroyed
        // on the way.
        if (name == QLatin1String("elevenlabs"))
            server = stockedElevenLabs();
        else if (name == QLatin1String("openai"))
            server = std::make_unique<OpenAICompatibleFake>(Provider::openAI);
        else if (name == QLatin1String("gemini"))
            server = std::make_unique<OpenAICompatibleFake>(Provider::gemini);
        else if (name == QLatin1String("openrouter"))
            server = std::make_unique<OpenAICompatibleFake>(Provider::openRouter);
        else if (name == QLatin1String("anthropic"))
            server = std::make_unique<AnthropicFake>();
        else if (name == QLatin1String("hosted"))
            server = stockedHosted();
        else if (name == QLatin1String("site"))
            server = productSite();
        else
            throw std::invalid_argument("no loopback fake is called " + name.toStdString());
    }

    FakeHttpServer& http() const
    {
        // The written return type matters: a deduced one would drop the reference and return the
        // server by value.
        return std::visit(
            [](const auto& fake) -> FakeHttpServer& {
                // Chosen at compile time for each alternative: the site is itself a
                // FakeHttpServer, while the others wrap one behind server().
                if constexpr (std::is_same_v<std::decay_t<decltype(*fake)>, FakeHttpServer>)
                    return *fake;
                else
                    return fake->server();
            },
            server);
    }
};

LoopbackFakes::LoopbackFakes(const QStringList& names)
{
    // Name each fake once: for a repeated name the map keeps the first, and the second is built
    // only to be destroyed at once.
    for (const QString& name : names)
        fakes_.emplace(name, std::make_unique<Fake>(name));
}

// Defined here because deleting a Fake needs its full type, which the header only declares.
LoopbackFakes::~LoopbackFakes() = default;

std::vector<RecordedRequest> LoopbackFakes::requests(
    const QString& name, const std::string& method, const std::string& path) const
{
    const auto found = fakes_.find(name);
    // Throwing keeps a mistyped or unstarted name apart from a started fake that got no such
    // request, which gives an empty list.
    if (found == fakes_.end())
        throw std::invalid_argument("the case starts no fake called " + name.toStdString());
    return found->second->http().requests(method, path);
}

QString LoopbackFakes::siteAddress() const
{
    const auto found = fakes_.find(QStringLiteral("site"));
    return found == fakes_.end() ? QString() : QString::fromStdString(found->second->http().baseUrl());
}

} // namespace kestrava::test
