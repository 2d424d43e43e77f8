// Commands that drive a walkthrough from a command file: open a session for a page, load the page and start the
// take.

#include "capture/WalkthroughSession.h"
#include "editor/VudovaModel.h"
#include "snapshot/CommandTable.h"
#include "snapshot/ReportText.h"

namespace kestrava {

namespace {

using Task = QCoro::Task<void>;
using Kind = WalkthroughSession::Phase::Kind;

// The camera-template choice a new walkthrough review starts with.
FilmChoice walkthroughFilm()
{
    FilmChoice film;
    film.goal = FilmGoal::walkthrough;
    return film;
}

Task walk(Command& c)
{
    c.model().startWalkthrough(c.argument(), std::nullopt, std::nullopt, walkthroughFilm());
    co_await c.pause(0.35);
}

Task openWalk(Command& c)
{
    const std::shared_ptr<WalkthroughSession> session = c.model().walkthrough();
    if (!session || session->kind != CaptureSource::Kind::web)
        co_return;
    session->choose();
    co_await c.waitWhile([&session] { return session->phase().kind == Kind::loading || session->authorizing(); });
    co_await c.pause(0.4);
    c.print(QStringLiteral("walk ready: ") + report::state(session->phase()) + QLatin1Char(' ')
        + session->issue().value_or(QStringLiteral("ok")));
}

Task startWalk(Command& c)
{
    const std::shared_ptr<WalkthroughSession> session = c.model().walkthrough();
    if (!session)
        co_return;
    session->recordWeb();
    co_await c.waitWhile([&session] { return session->isCounting(); });
    c.print(QStringLiteral("walk start: ") + report::state(session->phase()));
}

} // namespace

void addWalkthroughCommands(CommandTable& table)
{
    table.add(1, {QStringLiteral("walk")}, walk);
    table.add(12, {QStringLiteral("openWalk")}, openWalk);
    table.add(13, {QStringLiteral("startWalk")}, startWalk);
}

} // namespace kestrava
