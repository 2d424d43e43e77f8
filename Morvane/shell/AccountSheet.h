#pragma once

#include "base/TaskHandle.h"
#include "shell/kit/Sheet.h"

#include <QPointer>

#include <functional>

class QLabel;
class QProgressBar;

namespace kestrava {

class DesktopServices;
class KitButton;
class LicenseManager;
class SheetBinding;
class Spinner;
class VudovaModel;
class VudovaView;

// The hosted account's sheet: signs this computer in by a device code, shows the account and its monthly allowance,
// refreshes it, opens the account page and signs out. Everything it shows is the session's; it keeps nothing.
class AccountSheet : public Sheet {
    Q_OBJECT
public:
    // What the sheet shows between its title and its buttons.
    enum class Middle { account, code, empty, signedOut };
    enum class Buttons { signedIn, signingIn, signedOut };
    static Middle middle(bool details, bool code, bool token);
    static Buttons buttons(bool token, bool busy);
    // The device code as two groups: its first five characters and its last five.
    static QString pairingCode(const QString& code);
    static QString usage(int used, int limit);

    // Without a session the sheet shows the signed-out state and signs nobody in. In an `isolated` session (a
    // snapshot or test run) it opens no browser.
    AccountSheet(QWidget& window, LicenseManager* session, DesktopServices& desktop, bool isolated);
    ~AccountSheet() override;

    // Shows a new account sheet over `view` whenever the model's account flag turns on.
    static SheetBinding* install(VudovaView& view, DesktopServices& desktop, bool isolated);
    // Makes a new account sheet for the model's session over a window, for views that open it themselves.
    static std::function<Sheet*(VudovaModel&, QWidget& window)> opener(DesktopServices& desktop, bool isolated);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void refresh();
    void browse(const QUrl& address);

    QPointer<LicenseManager> session_;
    DesktopServices& desktop_;
    const bool isolated_;
    QLabel* accountName_ = nullptr;
    QWidget* accountRow_ = nullptr;
    QLabel* noAllowance_ = nullptr;
    QWidget* allowance_ = nullptr;
    QProgressBar* allowanceBar_ = nullptr;
    QLabel* usage_ = nullptr;
    QLabel* codeHint_ = nullptr;
    QLabel* code_ = nullptr;
    KitButton* reopen_ = nullptr;
    QLabel* signedOutNote_ = nullptr;
    QLabel* error_ = nullptr;
    Spinner* spinner_ = nullptr;
    KitButton* signOut_ = nullptr;
    KitButton* refreshButton_ = nullptr;
    KitButton* viewAccount_ = nullptr;
    KitButton* cancel_ = nullptr;
    KitButton* signIn_ = nullptr;
    KitButton* done_ = nullptr;
    QWidget* gap_ = nullptr;
    TaskHandle appearing_;
    TaskHandle refreshing_;
};

} // namespace kestrava
