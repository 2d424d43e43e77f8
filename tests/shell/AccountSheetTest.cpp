/*
 * Drives the account sheet through sign-in, the account view, sign-out and closing, and checks its
 * texts and button choices separately as plain functions. The fixture puts a real session behind
 * the sheet, with a loopback service, an in-memory secret store and a virtual clock. Tests click
 * visible buttons, let the event loop run until the session reaches a state, then read back what
 * the sheet shows. Links are recorded in two lists, one for the session and one for the desktop
 * given to the sheet.
 */
#include "shell/AccountSheet.h"

#include "ai/LicenseManager.h"
#include "base/Clock.h"
#include "fakes/HostedServiceFake.h"
#include "platform/secrets/MemorySecretStore.h"
#include "shell/kit/KitButton.h"
#include "support/RecordingDesktop.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace kestrava;
using Fake = kestrava::test::HostedServiceFake;

namespace {

TEST(AccountSheetTexts, CodesAndAllowance)
{
    // The code is shown as its first five and last five characters. Shorter codes overlap, so
    // ABCDEF repeats BCDE, and a code of five or fewer appears whole twice.
    const struct {
        const char* code;
        const char* shown;
    } codes[] = {
        {"ABCDE12345", "ABCDE 12345"},
        {"ABCDEF", "ABCDE BCDEF"},
        {"ABCDE", "ABCDE ABCDE"},
        {"AB", "AB AB"},
    };
    for (const auto& c : codes)
        EXPECT_EQ(AccountSheet::pairingCode(QString::fromLatin1(c.code)), QString::fromLatin1(c.shown));
    // Use above the limit is reported as it is, not capped at 50.
    EXPECT_EQ(AccountSheet::usage(53, 50), QStringLiteral("53 of 50 AI credits used this month"));

    using M = AccountSheet::Middle;
    using B = AccountSheet::Buttons;
    // Several flags can be set at once; with all three, the account is shown.
    EXPECT_EQ(AccountSheet::middle(true, true, true), M::account);
    EXPECT_EQ(AccountSheet::middle(false, true, false), M::code);
    EXPECT_EQ(AccountSheet::middle(false, false, true), M::empty);
    EXPECT_EQ(AccountSheet::middle(false, false, false), M::signedOut);
    EXPECT_EQ(AccountSheet::buttons(true, true), B::signedIn);
    EXPECT_EQ(AccountSheet::buttons(false, true), B::signingIn);
    EXPECT_EQ(AccountSheet::buttons(false, false), B::signedOut);
}

// The sheet over a window, on a real session against the loopback service, on virtual time.
class AccountSheetTest : public ::testing::Test {
protected:
    // setup() runs while the session is being built, so it may only use members declared before
    // it.
    AccountSheetTest()
        : session(setup())
    {
        window.resize(800, 600);
        window.show();
        sheet = new AccountSheet(window, &session, desktop, false);
        sheet->open();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet));
    }

    // Runs before any member is destroyed, so the session the sheet points to still exists while
    // the sheet goes.
    ~AccountSheetTest() override { delete sheet; }

    LicenseManager::Setup setup()
    {
        LicenseManager::Setup made;
        made.secrets = store;
        made.clock = &clock;
        made.openUrl = [this](const QUrl& url) { browsed.push_back(url); };
        return made;
    }

    // Keeps the Qt event loop running for up to ten real seconds. The virtual clock does not move
    // meanwhile; tests advance it themselves.
    static bool until(const std::function<bool()>& done) { return QTest::qWaitFor(done, 10'000); }

    // Needs the exact text, on a label not hidden within the sheet. Labels of the pages not on
    // show exist too, so finding the text alone would prove nothing.
    bool shows(const QString& text) const
    {
        for (QLabel* label : sheet->findChildren<QLabel*>())
            if (label->text() == text && label->isVisibleTo(sheet))
                return true;
        return false;
    }
    // Null when no visible button has the name, so check the result first where the button may be
    // missing.
    KitButton* button(const QString& name) const
    {
        for (KitButton* button : sheet->findChildren<KitButton*>())
            if (button->accessibleName() == name && button->isVisibleTo(sheet))
                return button;
        return nullptr;
    }
    // The order counts when the list is compared. Close is left out, so the expectations name only
    // the buttons that change with the state.
    QStringList buttons() const
    {
        QStringList shown;
        for (KitButton* button : sheet->findChildren<KitButton*>())
            if (button->isVisibleTo(sheet) && button->accessibleName() != QLatin1String("Close"))
                shown << button->accessibleName();
        return shown;
    }

    // Starts the device sign-in and waits for its code.
    void signIn()
    {
        ASSERT_TRUE(button(QStringLiteral("Sign in or create account")));
        button(QStringLiteral("Sign in or create account"))->click();
        // Checked before the event loop runs again: the click alone must swap the buttons, without
        // waiting for the service's code.
        EXPECT_EQ(buttons(), QStringList{QStringLiteral("Cancel")});
        ASSERT_TRUE(until([&] { return session.code().has_value(); }));
    }

    // Order matters here: the store, the clock and the list of browsed links come before the
    // session, which receives them on construction and is destroyed before them.
    Fake fake;
    std::shared_ptr<MemorySecretStore> store = std::make_shared<MemorySecretStore>();
    VirtualClock clock;
    std::vector<QUrl> browsed;
    test::RecordingDesktop desktop;
    LicenseManager session;
    QWidget window;
    AccountSheet* sheet = nullptr;
};

} // namespace

TEST_F(AccountSheetTest, SignsInByDeviceCodeAndShowsTheAccount)
{
    EXPECT_TRUE(shows(QStringLiteral("You can use your own API keys without an account.")));
    EXPECT_EQ(buttons(), (QStringList{QStringLiteral("Sign in or create account"), QStringLiteral("Done")}));

    signIn();
    // First five and last five characters again, overlapping as they would for a seven-character
    // code such as KQ7-4XM.
    EXPECT_TRUE(shows(QStringLiteral("KQ7-4 7-4XM")));
    EXPECT_TRUE(shows(QStringLiteral("Match this code in your browser, then choose Connect this computer.")));
    // The session opened the first page itself through openUrl. Reopening goes through the sheet's
    // desktop instead, so it is counted in the other list.
    ASSERT_EQ(browsed.size(), 1u);
    button(QStringLiteral("Reopen sign-in"))->click();
    ASSERT_EQ(desktop.opened.size(), 1u);
    EXPECT_EQ(desktop.opened[0], session.pairingURL());

    // The session must already be asleep on the virtual clock before time moves; advancing sooner
    // could leave it waiting for a later moment that does not come.
    ASSERT_TRUE(until([&] { return clock.sleepers() == 1; }));
    clock.advance(LicenseManager::pollInterval);
    // Waits for both, since the buttons and texts checked next belong to a session that has its
    // details and has finished working.
    ASSERT_TRUE(until([&] { return session.details().has_value() && !session.busy(); }));
    EXPECT_TRUE(shows(QStringLiteral("Account ada@example.com")));
    EXPECT_TRUE(shows(AccountSheet::usage(session.details()->used, session.details()->limit)));
    EXPECT_EQ(buttons(),
        (QStringList{QStringLiteral("Sign out"), QStringLiteral("Refresh"), QStringLiteral("View account")}));
    button(QStringLiteral("View account"))->click();
    ASSERT_EQ(desktop.opened.size(), 2u);
    // The account link carries no query, so nothing about the session travels in it.
    EXPECT_TRUE(desktop.opened[1].query().isEmpty());
    // Goes through every label, hidden ones included, to make sure the issued token is not put on
    // the sheet.
    for (QLabel* label : sheet->findChildren<QLabel*>())
        EXPECT_FALSE(label->text().contains(QString::fromLatin1(Fake::issuedToken)));

    // Signing out takes effect within the click: the checks follow without running the event loop.
    button(QStringLiteral("Sign out"))->click();
    EXPECT_TRUE(shows(QStringLiteral("You can use your own API keys without an account.")));
    EXPECT_EQ(buttons(), (QStringList{QStringLiteral("Sign in or create account"), QStringLiteral("Done")}));
}

// Dismissing the sheet during sign-in counts as a cancel, not a failure: the session drops its
// code and stops being busy at once, with no error and no token left behind.
TEST_F(AccountSheetTest, ClosingWhileTheCodeShowsEndsTheSignIn)
{
    signIn();
    sheet->reject();
    EXPECT_FALSE(session.code());
    EXPECT_FALSE(session.busy());
    EXPECT_FALSE(session.error());
    EXPECT_FALSE(session.token());
}
