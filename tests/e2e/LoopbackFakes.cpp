#include "LoopbackFakes.h"

#include "fakes/AnthropicFake.h"
#include "fakes/ElevenLabsFake.h"
#include "fakes/HostedServiceFake.h"
#include "fakes/OpenAICompatibleFake.h"

#include <stdexcept>
#include <variant>

namespace kestrava::test {

struct LoopbackFakes::Fake {
    using Provider = OpenAICompatibleFake::Flavour;
    std::variant<std::unique_ptr<ElevenLabsFake>, std::unique_ptr<OpenAICompatibleFake>, std::unique_ptr<AnthropicFake>,
        std::unique_ptr<HostedServiceFake>>
        server;

    explicit Fake(const QString& name)
    {
        if (name == QLatin1String("elevenlabs"))
            server = std::make_unique<ElevenLabsFake>();
        else if (name == QLatin1String("openai"))
            server = std::make_unique<OpenAICompatibleFake>(Provider::openAI);
        else if (name == QLatin1String("gemini"))
            server = std::make_unique<OpenAICompatibleFake>(Provider::gemini);
        else if (name == QLatin1String("openrouter"))
            server = std::make_unique<OpenAICompatibleFake>(Provider::openRouter);
        else if (name == QLatin1String("anthropic"))
            server = std::make_unique<AnthropicFake>();
        else if (name == QLatin1String("hosted"))
            server = std::make_unique<HostedServiceFake>();
        else
            throw std::invalid_argument("no loopback fake is called " + name.toStdString());
    }

    FakeHttpServer& http() const
    {
        return std::visit([](const auto& fake) -> FakeHttpServer& { return fake->server(); }, server);
    }
};

LoopbackFakes::LoopbackFakes(const QStringList& names)
{
    for (const QString& name : names)
        fakes_.emplace(name, std::make_unique<Fake>(name));
}

LoopbackFakes::~LoopbackFakes() = default;

std::vector<RecordedRequest> LoopbackFakes::requests(
    const QString& name, const std::string& method, const std::string& path) const
{
    const auto found = fakes_.find(name);
    if (found == fakes_.end())
        throw std::invalid_argument("the case starts no fake called " + name.toStdString());
    return found->second->http().requests(method, path);
}

} // namespace kestrava::test
