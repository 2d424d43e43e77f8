/*
 * Holds the session with the hosted service and runs the coroutines that begin, refresh and end
 * it. connect() starts pair(), which wraps confirm(): get a code, open the browser, poll for a
 * token, store it, then refresh() the account. A coroutine notes generation_ at its start, while
 * cancel(), signOut() and a refused session replace it, so work resuming later can tell that its
 * result is out of date. busy_ keeps refresh() and connect() from overlapping.
 */
#include "ai/LicenseManager.h"

#include "ai/HostedService.h"
#include "base/AppInfo.h"
#include "base/Cancelled.h"
#include "base/Json.h"
#include "model/PlannerError.h"
#include "model/StoredKeys.h"
#include "model/VudovaHTTP.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QPointer>
#include <QUrlQuery>

#include <algorithm>

namespace kestrava {

namespace {

const QUrl realAccountPage(QStringLiteral("https://kestrava.app/account"));

// The sentence the account sheet shows for a failed sign-in call or reply.
QString failureText(const std::exception& failure)
{
    // Parser messages go to the log and the user gets a fixed sentence; the text of other
    // exceptions is shown as it is.
    if (dynamic_cast<const JsonError*>(&failure)) {
        qWarning("A sign-in reply was not read: %s", failure.what());
        return QStringLiteral("Could not read the sign-in reply. Start again.");
    }
    return QString::fromUtf8(failure.what());
}

template <typename T> T decodeReply(const QByteArray& body)
{
    return decodeJson<T>(parseJson(std::string_view(body.constData(), static_cast<std::size_t>(body.size()))));
}

struct Pair {
    QString code;
    QString secret;

    static Pair fromJson(const JsonReader& in) { return {in.get<QString>("code"), in.get<QString>("secret")}; }
};

struct Exchange {
    std::optional<QString> token;

    // A reply without a token is no error: it means the sign-in is not confirmed yet, and
    // confirm() keeps polling.
    static Exchange fromJson(const JsonReader& in) { return {in.optional<QString>("token")}; }
};

} // namespace

LicenseManager::Setup LicenseManager::programSetup()
{
    Setup setup;
    setup.secrets = StoredKeys::asSecretStore();
    setup.isolated = AppInfo::isolatedSession();
    // A snapshot or test run opens no browser.
    if (!setup.isolated)
        setup.openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    return setup;
}

LicenseManager::LicenseManager(Setup setup)
    : setup_(std::move(setup))
{
    if (setup_.isolated) {
        if (const QString given = qEnvironmentVariable("KESTRAVA_TEST_SESSION"); !given.isEmpty())
            token_ = given;
    } else if (setup_.secrets) {
        const SecretLookup found = setup_.secrets->lookup(sessionItem);
        // Any other lookup result leaves the manager signed out, without setting an error.
        if (found.status == SecretLookup::Status::found)
            token_ = found.text;
    }
    // A 401 on any hosted call ends the session here too, so that signing in works again.
    QObject::connect(&SessionRefusals::instance(), &SessionRefusals::refused, this, [this](const QString& refused) {
        // A refusal of some other token must not end this session. For example, signOut() has
        // already cleared token_ when its logout call is answered.
        if (token_ != refused)
            return;
        // With a new generation, a refresh() waiting for this very answer returns without
        // overwriting the error set below.
        generation_ = QUuid::createUuid();
        setBusy(false);
        clearLocally();
        setError(PlannerError::signedOut().sentence());
    });
}

LicenseManager::~LicenseManager()
{
    // Stopped work resumes on this thread's event loop to unwind, and uses the clock and the manager until it has;
    // what the user does meanwhile waits for the loop after this one.
    pairing_.cancel();
    // Every task is told to stop before the wait begins, so they all unwind during the same loop.
    for (const auto& logout : logouts_)
        logout->cancel();
    const auto running = [this] {
        return pairing_.isRunning()
            || std::any_of(logouts_.begin(), logouts_.end(), [](const auto& task) { return task->isRunning(); });
    };
    // Without an application object there is no event loop to run the tasks on, so the wait is
    // skipped.
    while (running() && QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
}

QUrl LicenseManager::accountPage()
{
    return VudovaHTTP::baseAddress("KESTRAVA_ACCOUNT_URL", realAccountPage);
}

QUrl LicenseManager::pairingURL() const
{
    // Without a code the item "pair" is present but empty. A code "a&b" would go in as "a%26b" and
    // stay one value.
    QUrl url = accountPage();
    QUrlQuery query;
    // Every character but the unreserved ones is percent-encoded, so a code cannot add items.
    query.addQueryItem(
        QStringLiteral("pair"), code_ ? QString::fromLatin1(QUrl::toPercentEncoding(*code_)) : QString());
    url.setQuery(query);
    return url;
}

QCoro::Task<void> LicenseManager::refresh()
{
    if (!token_ || busy_)
        co_return;
    // The manager can be destroyed during the co_await, so `self` is checked before any member is
    // touched again.
    const QPointer<LicenseManager> self(this);
    setBusy(true);
    const QUuid started = generation_;
    std::optional<QString> failure;
    try {
        // The empty stop token makes this call impossible to cancel: a sign-out meanwhile shows
        // through generation_, destruction through `self`.
        const QByteArray reply = co_await HostedService::me(*token_, {});
        if (!self)
            co_return;
        if (generation_ == started) {
            // A reply that cannot be decoded leaves the previous details in place, since
            // setDetails() is not reached.
            try {
                setDetails(decodeReply<SceneAccount>(reply));
                setError(std::nullopt);
            } catch (const JsonError& error) {
                qWarning("The account reply was not read: %s", error.what());
                failure = QStringLiteral("Could not read your account details. Try again later.");
            }
        }
    } catch (const std::exception& error) {
        // A 401 has ended the session already, under a new generation.
        failure = QString::fromUtf8(error.what());
    }
    // Whoever changed the generation has reset busy_ too. Clearing it here could end the busy
    // state of a sign-in started since.
    if (!self || generation_ != started)
        co_return;
    if (failure)
        setError(failure);
    setBusy(false);
}

void LicenseManager::connect()
{
    if (busy_ || token_)
        return;
    // Set before the task starts, so that a second connect() or a refresh() returns at once.
    setBusy(true);
    setError(std::nullopt);
    const QUuid started = generation_;
    pairing_.start([this, started](std::stop_token stop) { return pair(started, stop); });
}

QCoro::Task<void> LicenseManager::pair(QUuid started, std::stop_token stop)
{
    const QPointer<LicenseManager> self(this);
    std::optional<QString> failure;
    try {
        co_await confirm(started, stop);
    } catch (const Cancelled&) {
    } catch (const std::exception& error) {
        // Errors that surface after a stop are a result of stopping and are not shown.
        if (!stop.stop_requested())
            failure = failureText(error);
    }
    // A destroyed manager has stopped its task, so `self` is checked before anything else.
    if (!self || stop.stop_requested())
        co_return;
    if (failure)
        setError(failure);
    // confirm() also returns normally when polling expires or the token cannot be stored; the code
    // and busy state are reset here for those cases and for failures.
    if (generation_ == started) {
        setCode(std::nullopt);
        setBusy(false);
    }
}

QCoro::Task<void> LicenseManager::confirm(QUuid started, std::stop_token stop)
{
    const Pair pair = decodeReply<Pair>(co_await HostedService::device(stop));
    // After a stop the manager may be going away, so no member is used until this check has
    // passed.
    throwIfCancelled(stop);
    // Must come before pairingURL(), which reads code_.
    setCode(pair.code);
    if (setup_.openUrl)
        setup_.openUrl(pairingURL());

    for (int poll = 1;; ++poll) {
        co_await setup_.clock->sleep(pollInterval, stop);
        // A failed exchange is not retried: the exception leaves the loop and pair() reports it.
        const QByteArray reply = co_await HostedService::exchange(pair.secret, stop);
        throwIfCancelled(stop);
        const Exchange exchange = decodeReply<Exchange>(reply);
        if (!exchange.token) {
            // `poll` counts from 1, so the 360th reply without a token ends the sign-in, after 360
            // waits of pollInterval.
            if (poll == maxPolls) {
                setError(QStringLiteral("Connection expired. Start again."));
                co_return;
            }
            continue;
        }
        // A sign-out or cancel since the start wins over a token that arrives late.
        if (generation_ != started)
            co_return;
        // The token is adopted only once the keyring has it. Isolated runs count as stored without
        // touching the keyring; a setup without a secret store counts as failed.
        const bool stored = setup_.isolated || (setup_.secrets && setup_.secrets->store(sessionItem, *exchange.token));
        if (!stored) {
            try {
                // The service is told to drop the session that could not be kept. Failure of this
                // call is ignored, as the user gets the keyring message either way, but a
                // cancellation passes through.
                co_await HostedService::logout(*exchange.token, stop);
            } catch (const Cancelled&) {
                throw;
            } catch (const std::exception&) {
            }
            throwIfCancelled(stop);
            setError(QStringLiteral("Could not save your session in the keyring."));
            co_return;
        }
        setToken(exchange.token);
        setCode(std::nullopt);
        // refresh() returns at once while busy_ is set, so it has to be cleared first.
        setBusy(false);
        co_await refresh();
        co_return;
    }
}

void LicenseManager::cancel()
{
    // With no sign-in to stop, busy_ may belong to a refresh() and is left alone.
    if (pairing_.isEmpty())
        return;
    pairing_.cancel();
    generation_ = QUuid::createUuid();
    setCode(std::nullopt);
    setBusy(false);
}

void LicenseManager::signOut()
{
    // Copied before clearLocally() empties token_, because the service must still be told which
    // session to end.
    const std::optional<QString> given = token_;
    if (!pairing_.isEmpty()) {
        pairing_.cancel();
        setCode(std::nullopt);
    }
    generation_ = QUuid::createUuid();
    setBusy(false);
    // The token stays in the keyring when it could not be deleted: the user is told.
    setError(clearLocally() ? std::nullopt
                            : std::optional(QStringLiteral("Could not remove your session from the keyring.")));
    if (!given)
        return;
    // Finished sign-outs are removed only here; running ones stay because the destructor has to
    // cancel them and wait.
    std::erase_if(logouts_, [](const auto& task) { return !task->isRunning(); });
    // Holding each handle by pointer keeps its address fixed when the vector grows.
    logouts_.push_back(std::make_unique<TaskHandle>());
    const QPointer<LicenseManager> self(this);
    logouts_.back()->start([self, token = *given](std::stop_token stop) -> QCoro::Task<void> {
        try {
            co_await HostedService::logout(token, stop);
        } catch (const Cancelled&) {
            throw;
        } catch (const std::exception&) {
            if (self)
                self->setError(
                    QStringLiteral("Signed out locally. Disconnect all computers on the web to revoke the session."));
        }
    });
}

bool LicenseManager::clearLocally()
{
    // The session is forgotten in memory first, so the user is signed out even when the keyring
    // refuses the removal.
    setToken(std::nullopt);
    setDetails(std::nullopt);
    return setup_.isolated || !setup_.secrets || setup_.secrets->remove(sessionItem);
}

void LicenseManager::setDetails(std::optional<SceneAccount> details)
{
    if (details == details_)
        return;
    // The member changes before the signal, so a slot that calls the getter reads the new value;
    // the other setters keep the same order.
    details_ = std::move(details);
    Q_EMIT detailsChanged();
}

void LicenseManager::setBusy(bool busy)
{
    if (busy == busy_)
        return;
    busy_ = busy;
    Q_EMIT busyChanged();
}

void LicenseManager::setCode(std::optional<QString> code)
{
    if (code == code_)
        return;
    code_ = std::move(code);
    Q_EMIT codeChanged();
}

void LicenseManager::setError(std::optional<QString> error)
{
    if (error == error_)
        return;
    error_ = std::move(error);
    Q_EMIT errorChanged();
}

void LicenseManager::setToken(std::optional<QString> token)
{
    if (token == token_)
        return;
    token_ = std::move(token);
    Q_EMIT tokenChanged();
}

} // namespace kestrava
