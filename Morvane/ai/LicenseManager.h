#pragma once

#include "ai/SceneAccount.h"
#include "base/Clock.h"
#include "base/TaskHandle.h"
#include "platform/secrets/SecretStore.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kestrava {

// The sign-in to the hosted service: keeps the session token, fetches the account, signs this
// computer in by a device code the user confirms on the account page, and signs out; a 401 on
// any hosted call made with the token signs out here too. Each property notifies only when its
// value changes. Main thread only.
class LicenseManager final : public QObject {
    Q_OBJECT

public:
    // The Secret Service item of the session token.
    static inline const QString sessionItem = QStringLiteral("session-v1");
    static constexpr double pollInterval = 2;
    static constexpr int maxPolls = 360;

    struct Setup {
        // Where the token is kept outside isolated runs.
        std::shared_ptr<SecretStore> secrets;
        Clock* clock = &Clock::system();
        // Opens an address in the user's browser.
        std::function<void(const QUrl&)> openUrl;
        // Scripted snapshot and test runs: the token comes from KESTRAVA_TEST_SESSION and the
        // Secret Service is never touched.
        bool isolated = false;
    };

    // The program's setup: the Secret Service, the system clock, the desktop's browser.
    static Setup programSetup();

    explicit LicenseManager(Setup setup);
    ~LicenseManager() override;

    const std::optional<SceneAccount>& details() const { return details_; }
    bool busy() const { return busy_; }
    const std::optional<QString>& code() const { return code_; }
    const std::optional<QString>& error() const { return error_; }
    const std::optional<QString>& token() const { return token_; }

    // Fetches the account; on an expired session signs out locally. Never throws.
    QCoro::Task<void> refresh();
    // Starts a device sign-in and returns at once.
    void connect();
    // Stops a running device sign-in.
    void cancel();
    // Forgets the token at once and asks the service to end the session; `error` tells when
    // the keyring could not delete the token.
    void signOut();

    // The account page with the query item "pair" carrying the current code.
    QUrl pairingURL() const;
    // The account page: KESTRAVA_ACCOUNT_URL when it is https (or http of this computer).
    static QUrl accountPage();

Q_SIGNALS:
    void detailsChanged();
    void busyChanged();
    void codeChanged();
    void errorChanged();
    void tokenChanged();

private:
    QCoro::Task<void> pair(QUuid started, std::stop_token stop);
    QCoro::Task<void> confirm(QUuid started, std::stop_token stop);
    // Forgets the token and the account; false when the keyring kept the token.
    bool clearLocally();
    void setDetails(std::optional<SceneAccount> details);
    void setBusy(bool busy);
    void setCode(std::optional<QString> code);
    void setError(std::optional<QString> error);
    void setToken(std::optional<QString> token);

    Setup setup_;
    std::optional<SceneAccount> details_;
    bool busy_ = false;
    std::optional<QString> code_;
    std::optional<QString> error_;
    std::optional<QString> token_;
    // The device sign-in, tracked until it has unwound after a stop.
    TaskHandle pairing_;
    // Sign-outs still telling the service.
    std::vector<std::unique_ptr<TaskHandle>> logouts_;
    QUuid generation_ = QUuid::createUuid();
};

} // namespace kestrava
