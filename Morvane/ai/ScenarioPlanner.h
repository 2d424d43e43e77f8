#pragma once

#include "ai/PlannerConfig.h"
#include "model/DemoScript.h"
#include "model/StepEffect.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <exception>
#include <stop_token>
#include <vector>

namespace kestrava {

class JsonError;

// Puts the chosen AI back-end to work. One attempt per call; nothing is retried.
class ScenarioPlanner {
public:
    ScenarioPlanner() = delete;

    static constexpr qsizetype promptLimit = 2400;
    static constexpr qsizetype pageLimit = 12500;
    static constexpr int answerTokens = 5000;
    static constexpr std::size_t stepLimit = 60;

    // One planning request in `mode` ("plan", "revise", "effects", "video"); the answer text.
    // The hosted source posts the plan request payload to "plan"; a provider gets the mode's
    // instructions as system text and the payload (for "video" the context) as user text.
    static QCoro::Task<QString> ask(
        QString prompt, QString context, QString mode, PlannerConfig config, std::stop_token stop);

    // One chat call to the provider of `config.source`; `images` are JPEG bytes, and with
    // them the shot schema asks for the shot list.
    static QCoro::Task<QString> generate(QString system, QString text, std::vector<QByteArray> images,
        int maxTokens, PlannerConfig config, std::stop_token stop);

    // The plan request payload: {"scenario", "context", "mode", "model"}.
    static QByteArray payload(const QString& prompt, const QString& context, const QString& mode, const QString& model);

    // "Site <host or local>\nPage labels and positions\n" and the page snapshot's start.
    static QString context(const QUrl& url, const QString& dom);

    // The plan answer as a script for `url`: fresh step ids, a 2-second navigate step in
    // front when the plan does not start with one. Throws PlannerError.
    static DemoScript decode(const QString& answer, const QUrl& url);

    // The one detail shown for a reply that does not read as the JSON expected; the error's own
    // text, which names the parser's findings, goes to the log only.
    static QString describe(const JsonError& error);

    // For every step, the effects the model proposes for `prompt` (at most four each).
    static QCoro::Task<std::vector<std::vector<StepEffect>>> effects(
        QString prompt, std::vector<DemoStep> steps, PlannerConfig config, std::stop_token stop);

    // The numbered script description of an effects request.
    static QString effectsContext(const std::vector<DemoStep>& steps);

    // The effects answer read for `stepCount` steps. Throws PlannerError::invalidPlan.
    static std::vector<std::vector<StepEffect>> decodeEffects(const QString& answer, std::size_t stepCount);
};

// The span of `text` from its first "{" to its last "}", or none.
std::optional<QString> bracedSpan(const QString& text);

} // namespace kestrava
