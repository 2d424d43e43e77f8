#include "editor/Direction.h"

#include "ai/HostedService.h"
#include "ai/ScenarioPlanner.h"
#include "base/Cancelled.h"
#include "model/PlannerError.h"

using namespace Qt::StringLiterals;

namespace kestrava {

namespace {

VideoDirection readDirection(const QString& text)
{
    try {
        return decodeJson<VideoDirection>(parseJson(text.toStdString()));
    } catch (const JsonError& error) {
        throw PlannerError::invalidPlan(ScenarioPlanner::describe(error));
    }
}

QString sentence(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

} // namespace

QCoro::Task<VideoDirection> Direction::ask(Request request, std::stop_token stop)
{
    if (request.planner.source == PlannerSource::kestrava) {
        if (!request.planner.key || request.planner.key->isEmpty())
            throw PlannerError::signedOut();
        VideoDirection::Request body;
        body.page = request.page;
        body.model = request.planner.model;
        body.intent = request.intent;
        body.language = request.language;
        body.captured = request.captured;
        body.film = request.film.brief();
        body.visual = request.film.allowsFrames(PlannerSource::kestrava);
        const QByteArray reply = co_await HostedService::video(
            QByteArray::fromStdString(body.toJson().dump()), *request.planner.key, stop);
        co_return readDirection(QString::fromUtf8(reply));
    }
    VideoDirection::Brief brief;
    brief.page = request.page;
    brief.intent = request.intent;
    brief.language = request.language;
    brief.captured = request.captured;
    brief.film = request.film.prompt();
    const QString answer = co_await ScenarioPlanner::ask(
        QString(), QString::fromStdString(brief.toJson().dump()), u"video"_s, request.planner, stop);
    const std::optional<QString> span = bracedSpan(answer);
    if (!span)
        throw PlannerError::invalidPlan(u"No video script."_s);
    co_return readDirection(*span);
}

QCoro::Task<Direction::Written> Direction::write(Request request, bool needsSignIn, std::stop_token stop)
{
    if (request.planner.source == PlannerSource::builtIn) {
        Written local;
        local.direction = VideoDirection::local(request.page);
        throwIfCancelled(stop);
        local.storyboard = local.direction.storyboard(request.page, request.intent);
        co_return local;
    }

    std::optional<QString> failure;
    if (needsSignIn) {
        failure = sentence(PlannerError::signedOut());
    } else {
        try {
            Written written;
            written.direction = co_await ask(request, stop);
            throwIfCancelled(stop);
            written.storyboard = written.direction.storyboard(request.page, request.intent);
            written.framesAllowed = request.film.allowsFrames(request.planner.source);
            co_return written;
        } catch (const Cancelled&) {
            throw;
        } catch (const std::exception& error) {
            failure = sentence(error);
        }
    }

    throwIfCancelled(stop);
    Written fallback;
    fallback.direction = VideoDirection::local(request.page);
    fallback.storyboard = fallback.direction.storyboard(request.page, request.intent);
    fallback.notice = needsSignIn ? u"This video uses page headings. Sign in or add a key for another AI script."_s
                                  : u"Made a local video. "_s + *failure;
    co_return fallback;
}

std::optional<FilmStyle> Direction::chooseStyle(const FilmChoice& film, const std::optional<QString>& named,
    const std::vector<DemoStep>& steps, const std::optional<QUuid>& hero, bool hasMic)
{
    if (film.disabled || steps.empty())
        return std::nullopt;
    const std::optional<FilmTemplate> requested = film.filmTemplate;
    const FilmGoal goal = requested ? templateGoal(*requested) : film.goal;

    std::optional<FilmTemplate> accepted;
    if (named) {
        for (const auto& [candidate, name] : JsonEnumNames<FilmTemplate>::names)
            if (*named == QLatin1String(name.data(), qsizetype(name.size())) && templateGoal(candidate) == goal)
                accepted = candidate;
    }

    FilmTemplate chosen;
    std::optional<FilmTemplate> suggested;
    if (accepted) {
        chosen = requested.value_or(*accepted);
        if (!requested)
            suggested = accepted;
    } else if (requested) {
        chosen = *requested;
    } else {
        FilmChoice open;
        open.goal = film.goal;
        open.frameProvider = film.frameProvider;
        chosen = open.suggestion(steps, hasMic);
    }

    FilmStyle style = FilmStyle::madeFor(chosen);
    style.suggested = suggested;
    if (hero && std::any_of(steps.begin(), steps.end(), [&](const DemoStep& step) { return step.id == *hero; }))
        style.hero = hero;
    return style;
}

} // namespace kestrava
