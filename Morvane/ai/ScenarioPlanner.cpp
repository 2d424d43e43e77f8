/*
 * Carries a planning request to the chosen back-end and turns its answer into a script. `ask`
 * checks key and prompt, then either calls the hosted service or hands over to `generate`, which
 * makes one chat call to a provider. Both give back plain text, which `decode` reads as a plan.
 * `context` prepares the page description that goes in with the prompt. The coroutines take their
 * arguments by value, so these stay alive while a call is suspended.
 */
#include "ai/ScenarioPlanner.h"

#include "ai/ChatRequest.h"
#include "ai/HostedService.h"
#include "ai/PlannerResources.h"
#include "ai/ProviderRequest.h"
#include "model/PlannerError.h"
#include "model/VudovaHTTP.h"

using namespace Qt::StringLiterals;

namespace kestrava {

std::optional<QString> bracedSpan(const QString& text)
{
    // Cuts off prose or code fences around the object: "Here: {...} Done" gives "{...}". The
    // braces between are not matched up, so the span still has to pass the JSON parser.
    const qsizetype first = text.indexOf(u'{');
    const qsizetype last = text.lastIndexOf(u'}');
    if (first < 0 || last < 0 || first >= last)
        return std::nullopt;
    return text.mid(first, last - first + 1);
}

QByteArray ScenarioPlanner::payload(
    const QString& prompt, const QString& context, const QString& mode, const QString& model)
{
    Json body = Json::object();
    putJson(body, "scenario", prompt);
    putJson(body, "context", context);
    putJson(body, "mode", mode);
    putJson(body, "model", model);
    return QByteArray::fromStdString(body.dump());
}

QCoro::Task<QString> ScenarioPlanner::ask(
    QString prompt, QString context, QString mode, PlannerConfig config, std::stop_token stop)
{
    // Must come before the general key test, which would otherwise report a missing key to a
    // hosted user who has to sign in.
    if ((!config.key || config.key->isEmpty()) && config.source == PlannerSource::kestrava)
        throw PlannerError::signedOut();
    if (!config.key || config.key->isEmpty())
        throw PlannerError::missingKey();
    // Counted in UTF-16 units: 2,400 pass and 2,401 are refused, before anything is sent.
    if (prompt.size() > promptLimit)
        throw PlannerError::api(u"Shorten the prompt to 2,400 characters."_s);
    const QByteArray body = payload(prompt, context, mode, config.model);
    if (config.source == PlannerSource::kestrava) {
        const QByteArray answer = co_await HostedService::plan(body, *config.key, stop);
        co_return QString::fromUtf8(answer);
    }
    const QString system = PlannerResources::instructions(mode);
    const QString text = mode == u"video"_s ? context : QString::fromUtf8(body);
    // The empty image list means that no shot schema is loaded or passed on.
    co_return co_await generate(system, text, {}, answerTokens, std::move(config), stop);
}

QCoro::Task<QString> ScenarioPlanner::generate(QString system, QString text, std::vector<QByteArray> images,
    int maxTokens, PlannerConfig config, std::stop_token stop)
{
    // Tested again because `generate` can be called without `ask`, and the key is dereferenced
    // below.
    if (!config.key || config.key->isEmpty())
        throw PlannerError::missingKey();
    const bool anthropic = config.source == PlannerSource::api;
    HttpRequest request = providerRequest(config.source, anthropic ? u"/messages"_s : u"/chat/completions"_s, *config.key);
    request.method = "POST";
    const Json schema = images.empty() ? Json() : PlannerResources::shotSchema();
    request.body = QByteArray::fromStdString(chatBody(config, system, text, images, maxTokens, schema).dump());

    const QByteArray reply = co_await VudovaHTTP::send(std::move(request), stop);
    // Made once for two cases: a reply that is not JSON, and JSON in which no answer is found.
    const PlannerError unreadable = PlannerError::invalidPlan(u"Choose another text model or shorten your instructions."_s);
    Json answer;
    try {
        answer = parseJson(std::string_view(reply.constData(), static_cast<std::size_t>(reply.size())));
    } catch (const JsonError& error) {
        qWarning("The provider's reply was not JSON: %s", error.what());
        throw unreadable;
    }
    // Tested before the answer is taken out, so that a partial text is not returned as if it were
    // complete.
    if (cutAtTokenLimit(answer))
        throw PlannerError::invalidPlan(
            u"The model stopped before finishing its answer. Choose another model or try again."_s);
    if (auto value = chatAnswer(answer, anthropic && !images.empty()))
        co_return *value;
    throw unreadable;
}

QString ScenarioPlanner::context(const QUrl& url, const QString& dom)
{
    const QString host = url.host().isEmpty() ? u"local"_s : url.host();
    QString page = dom.left(pageLimit);
    // The cut counts UTF-16 units and can fall inside a surrogate pair. A lone first half is
    // replaced by U+FFFD, which keeps the length at the limit.
    if (page.size() == pageLimit && page.back().isHighSurrogate())
        page.back() = QChar::ReplacementCharacter;
    return u"Site "_s + host + u"\nPage labels and positions\n"_s + page;
}

namespace {

struct Reply {
    std::vector<DemoStep> steps;
    static Reply fromJson(const JsonReader& in) { return {in.get<std::vector<DemoStep>>("steps")}; }
};

DemoStep navigateStep()
{
    DemoStep step;
    step.action = StepAction::Navigate{};
    step.duration = 2;
    return step;
}

} // namespace

DemoScript ScenarioPlanner::decode(const QString& answer, const QUrl& url)
{
    const auto span = bracedSpan(answer);
    if (!span)
        throw PlannerError::invalidPlan(u"no JSON object in the reply"_s);
    Reply reply;
    try {
        reply = decodeJson<Reply>(parseJson(span->toStdString()));
    } catch (const JsonError& error) {
        throw PlannerError::invalidPlan(describe(error));
    }
    // The limit applies to the steps as answered; a navigate step put in front later can make 61
    // out of 60.
    if (reply.steps.size() > stepLimit)
        throw PlannerError::invalidPlan(u"too many steps"_s);
    // Ids are assigned here, so whatever the reply may bring for them does not reach the script.
    for (DemoStep& step : reply.steps)
        step.id = QUuid::createUuid();
    // Has to precede the look at the first step, because `front()` on an empty vector is
    // undefined.
    if (reply.steps.empty())
        throw PlannerError::invalidPlan(u"the script has no steps"_s);
    if (!reply.steps.front().action.is<StepAction::Navigate>())
        reply.steps.insert(reply.steps.begin(), navigateStep());

    DemoScript script;
    script.url = url;
    script.aspectRatio = AspectRatio::landscape;
    script.backdropPreset = BackdropPreset::obsidianDark;
    script.steps = std::move(reply.steps);
    return script;
}

QString ScenarioPlanner::describe(const JsonError& error)
{
    qWarning("A reply was not in the expected form: %s", error.what());
    return u"the reply is not in the expected form"_s;
}

} // namespace kestrava
