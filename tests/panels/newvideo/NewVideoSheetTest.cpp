/*
 * Drives the new-video sheet inside a real editor window with typed keys and button clicks, then
 * reads the effect from the model, from the engine's list of page loads and from the recorded
 * desktop. Each test opens the sheet through the model, acts on its form and lets pending events
 * run before it checks, because the sheet follows the model's flag through events. The engine's
 * list keeps growing, so tests that care about loads compare it with a count taken before the
 * action. The account sheet, template button and voice settings are the real widgets, passed in as
 * factories.
 */
#include "panels/newvideo/NewVideoSheet.h"

#include "base/AppInfo.h"
#include "editor/ModelFixture.h"
#include "panels/film/FilmBrowser.h"
#include "panels/film/FilmChoiceButton.h"
#include "panels/newvideo/VideoCreator.h"
#include "panels/voice/VoiceSettings.h"
#include "shell/AccountSheet.h"
#include "shell/VudovaView.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/Popover.h"
#include "support/ModelSeam.h"
#include "support/RecordingDesktop.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

// The editor window with its new-video sheet, off screen, on a browserless model.
class NewVideoSheetTest : public ::testing::Test {
protected:
    NewVideoSheetTest()
        : view(*fixture, UserDefaults(dir.file(QStringLiteral("settings.ini")), UserDefaults::Access::readWrite), [] {})
    {
        // The form gets its neighbouring widgets through these factories, so they must be filled
        // in before install() takes them over by move.
        CreatorParts parts;
        parts.accountSheet = AccountSheet::opener(desktop, true);
        parts.templateButton = [](VudovaModel& model, Binding<FilmChoice> choice) -> PlacedView {
            auto* button = new FilmChoiceButton(model, std::move(choice), false);
            // The second member lets the form bring the button up to date after it has changed the
            // film itself, as when another intent is picked.
            return {button, [button] { button->refresh(); }};
        };
        // Captures the fixture itself, because the settings need the view's hub and the desktop
        // when the popover is built, long after this constructor has returned.
        parts.voiceSettings
            = [this](VudovaModel& model) -> QWidget* { return new VoiceSettings(model, view.hub(), true, &desktop); };
        NewVideoSheet::install(view, std::move(parts));
        view.show();
        settle();
    }

    VudovaModel& model() const { return *fixture; }

    // Several rounds, since handling one event can post others, such as a notice that shows or
    // hides a sheet.
    void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    NewVideoSheet* sheet() const { return view.findChild<NewVideoSheet*>(); }

    // startWebsite() only asks for the sheet, which appears once events have run, hence settle()
    // before the lookup. The reference is good only while that sheet exists. A value is returned,
    // so ASSERT, which needs a void function, cannot be used here.
    NewVideoSheet& open()
    {
        model().startWebsite();
        settle();
        NewVideoSheet* shown = sheet();
        EXPECT_NE(shown, nullptr);
        return *shown;
    }

    // Matches the accessible name or the visible text and takes the first hit. Hidden buttons are
    // found too, so tests that depend on visibility ask for it separately.
    static KitButton* button(QWidget& in, const QString& name)
    {
        for (KitButton* candidate : in.findChildren<KitButton*>())
            if (candidate->accessibleName() == name || candidate->text() == name)
                return candidate;
        return nullptr;
    }

    // Sends keys instead of setting the text, so the field's edit signals fire as they do for a
    // user. The keys add to whatever the field already holds.
    void type(NewVideoSheet& shown, const QString& text)
    {
        QLineEdit& field = shown.creator().addressField();
        field.setFocus();
        QTest::keyClicks(&field, text);
    }

    // The sheet is gone once the flag is off and the window has taken the notice.
    bool closed()
    {
        settle();
        return !model().showNewVideo() && (!sheet() || !sheet()->isVisible());
    }

    test::TempDir dir;
    test::RecordingDesktop desktop;
    test::ModelFixture fixture;
    // Declared last, so it is built after the settings directory, the desktop and the model that
    // it uses, and destroyed before them.
    VudovaView view;
};

} // namespace

TEST_F(NewVideoSheetTest, ReturnInTheAddressMakesTheVideoOfTheTypedAddress)
{
    NewVideoSheet& shown = open();
    // Marks where this test's loads begin, so that earlier ones do not count.
    const std::size_t before = fixture.engine->loads.size();
    type(shown, QStringLiteral("  localhost:3000 "));
    QTest::keyClick(&shown.creator().addressField(), Qt::Key_Return);
    // The model reads the address from its field: only a field written first gives the creation the typed page.
    // Without a browser the page cannot be read, so the creation ends there and the project rolls back.
    const std::vector<QUrl> loads(fixture.engine->loads.begin() + long(before), fixture.engine->loads.end());
    ASSERT_FALSE(loads.empty());
    // The blanks around the address are cut off and localhost gets http, whereas a public host
    // such as example.com gets https, as the manual road below shows.
    EXPECT_EQ(loads.front(), QUrl(QStringLiteral("http://localhost:3000")));
    // The attempted address outlives the rollback, which is what lets the sheet offer it again
    // after a failure.
    EXPECT_EQ(model().lastAttempt(), QStringLiteral("http://localhost:3000"));
    EXPECT_TRUE(closed());
}

TEST_F(NewVideoSheetTest, AnUnusableAddressStaysInTheSheet)
{
    NewVideoSheet& shown = open();
    const std::size_t before = fixture.engine->loads.size();
    // The blank inside the host makes the address unusable; blanks at the ends would merely be
    // trimmed.
    type(shown, QStringLiteral("exa mple.com"));
    KitButton* create = button(shown, QStringLiteral("Create local video"));
    ASSERT_NE(create, nullptr);
    create->click();
    settle();
    EXPECT_TRUE(shown.creator().invalid());
    EXPECT_TRUE(model().showNewVideo());
    EXPECT_EQ(fixture.engine->loads.size(), before);
    // A refused address must not reach the model, so its address is still the sample's.
    EXPECT_EQ(model().urlText(), AppInfo::sampleURL().toString());
    // The text is still unusable after this key. The message goes because of the edit, and the
    // address is judged again on the next attempt.
    QTest::keyClicks(&shown.creator().addressField(), QStringLiteral("x"));
    EXPECT_FALSE(shown.creator().invalid()) << "the next change clears the message";
}

TEST_F(NewVideoSheetTest, TheManualRoadOpensThePageLiveWithoutFrameConsent)
{
    // Starts away from live mode, so that the switch to live can be seen.
    model().setMode(EditorMode::review);
    FilmChoice consent;
    consent.frameProvider = PlannerSource::openAI;
    NewVideoSheet& shown = open();
    // Writes straight into the form's setup, past its controls, since setup() hands out a const
    // reference. The widgets are not told, which does not matter as only the outcome in the model
    // is checked.
    const_cast<ProjectSetup&>(shown.setup()).film = consent;
    const_cast<ProjectSetup&>(shown.setup()).aspect = AspectRatio::portrait;
    type(shown, QStringLiteral("example.com"));
    button(shown, QStringLiteral("Set up in editor"))->click();
    EXPECT_EQ(model().urlText(), QStringLiteral("https://example.com"));
    EXPECT_EQ(model().mode(), EditorMode::live);
    EXPECT_EQ(model().script().aspectRatio, AspectRatio::portrait);
    EXPECT_FALSE(model().launchFilm().frameProvider) << "consent stays out of the manual road";
    // The portrait format goes in as an undoable step, so the user can take it back in the editor.
    EXPECT_EQ(model().history().undoName(), QStringLiteral("Change Format"));
    EXPECT_TRUE(closed());
}

TEST_F(NewVideoSheetTest, WhileLockedCreateLeavesTheSheetAndTheModelAlone)
{
    NewVideoSheet& shown = open();
    const std::size_t before = fixture.engine->loads.size();
    type(shown, QStringLiteral("example.com"));
    // A progress label makes the model count as busy. It is set after the sheet is open and the
    // address typed, so the lock is the only reason left for Return to do nothing.
    seam(model()).setProgressLabel(QStringLiteral("Reading website…"));
    QTest::keyClick(&shown.creator().addressField(), Qt::Key_Return);
    settle();
    EXPECT_TRUE(model().showNewVideo());
    EXPECT_EQ(model().urlText(), AppInfo::sampleURL().toString());
    EXPECT_EQ(fixture.engine->loads.size(), before);
}

TEST_F(NewVideoSheetTest, EscapeClosesAndAFailedAddressIsOfferedAgain)
{
    NewVideoSheet& first = open();
    const std::size_t before = fixture.engine->loads.size();
    // Escape must leave without trying the address, so the load count stays the same.
    QTest::keyClick(&first.creator().addressField(), Qt::Key_Escape);
    EXPECT_TRUE(closed());
    EXPECT_EQ(fixture.engine->loads.size(), before);

    // Plants the failed address directly, without running a failed creation. The sheet reads it
    // when it opens, so this has to come before the second open().
    seam(model()).setLastAttempt(QStringLiteral("https://failed.example/"));
    NewVideoSheet& second = open();
    EXPECT_EQ(second.creator().addressField().text(), QStringLiteral("https://failed.example/"));
}

TEST_F(NewVideoSheetTest, RecordInsteadClosesTheSheetFirst)
{
    NewVideoSheet& shown = open();
    button(shown, QStringLiteral("Record instead"))->click();
    // closed() also runs the pending events, after which the walkthrough session can be expected.
    // Checking the session before it would be too early.
    EXPECT_TRUE(closed());
    EXPECT_NE(model().walkthrough(), nullptr) << "the model takes the walkthrough once the sheet is gone";
}

TEST_F(NewVideoSheetTest, SignInOpensTheAccountSheetOverTheForm)
{
    // Set before the sheet opens, because the sign-in button belongs to the hosted planner.
    model().setPlannerSource(PlannerSource::kestrava);
    NewVideoSheet& shown = open();
    KitButton* signIn = button(shown, QStringLiteral("Sign in"));
    ASSERT_NE(signIn, nullptr);
    ASSERT_TRUE(signIn->isVisibleTo(&shown));
    signIn->click();
    settle();
    // The account sheet is looked up as a child of the new-video sheet, which is why the form can
    // stay open beneath it.
    auto* account = shown.findChild<AccountSheet*>();
    ASSERT_NE(account, nullptr);
    EXPECT_TRUE(account->isVisible());
    KitButton* connect = button(*account, QStringLiteral("Sign in or create account"));
    ASSERT_NE(connect, nullptr);
    EXPECT_TRUE(connect->isVisibleTo(account)) << "the session is signed out";
    // Showing the account sheet must not open the browser by itself; that is left to the connect
    // button.
    EXPECT_TRUE(desktop.opened.empty());

    button(*account, QStringLiteral("Done"))->click();
    settle();
    // Done has to remove the account sheet from the form, not merely hide it, since findChild also
    // returns hidden widgets.
    EXPECT_EQ(shown.findChild<AccountSheet*>(), nullptr);
    EXPECT_TRUE(model().showNewVideo()) << "the form stays open under the account sheet";

    fixture.account->signedIn = QStringLiteral("session");
    // The account does not announce the new session by itself, so the test sends the notice.
    // Setting signedIn alone would leave the button as it was.
    fixture.account->onChange();
    settle();
    EXPECT_FALSE(signIn->isVisibleTo(&shown)) << "a signed-in account needs no sign-in";
}

TEST_F(NewVideoSheetTest, TheVoiceButtonOpensTheVoiceSetUpBesideIt)
{
    // The voice button is looked for under an AI planner. With no key stored its label asks for a
    // connection, which is the first step CreatorText::speaker gives.
    model().setPlannerSource(PlannerSource::openAI);
    NewVideoSheet& shown = open();
    KitButton* voice = button(shown, QStringLiteral("Connect ElevenLabs"));
    ASSERT_NE(voice, nullptr);
    ASSERT_TRUE(voice->isVisibleTo(&shown));
    voice->click();
    settle();
    // The popover is a window of its own, so it is searched among the top-level widgets and not
    // under the sheet. Only a visible one counts, because a closed popover may still exist for a
    // while.
    const auto popover = [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<Popover*>(top); found && found->isVisible())
                return found;
        // The cast gives both return statements the same type, which the deduced return type of
        // the lambda requires.
        return static_cast<Popover*>(nullptr);
    };
    ASSERT_NE(popover(), nullptr);
    auto* settings = popover()->findChild<VoiceSettings*>();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(button(*settings, QStringLiteral("Get an ElevenLabs API key")) != nullptr) << "the key comes first";

    popover()->close();
    settle();
    EXPECT_EQ(popover(), nullptr);
    voice->click();
    settle();
    ASSERT_NE(popover(), nullptr) << "it opens again";
    EXPECT_TRUE(model().showNewVideo()) << "the form stays open under the popover";
}

TEST_F(NewVideoSheetTest, TheTemplateFollowsTheIntentUntilPickedByHand)
{
    NewVideoSheet& shown = open();
    auto* choice = shown.findChild<FilmChoiceButton*>();
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->text(), QString::fromUtf8("Hype · Auto"));
    // Searches all abstract buttons, so it does not depend on which button class the intent tiles
    // use.
    const auto tile = [&](const char* name) {
        for (QAbstractButton* candidate : shown.findChildren<QAbstractButton*>())
            if (candidate->accessibleName() == QLatin1String(name))
                return candidate;
        return static_cast<QAbstractButton*>(nullptr);
    };
    ASSERT_NE(tile("Walkthrough"), nullptr);
    tile("Walkthrough")->click();
    settle();
    EXPECT_EQ(shown.setup().film.goal, FilmGoal::walkthrough);
    EXPECT_EQ(choice->text(), QString::fromUtf8("Walkthrough · Auto")) << "the button shows what the intent chose";

    choice->click();
    settle();
    ASSERT_NE(choice->browser(), nullptr);
    // Choosing the original look sets film.disabled and also marks the film as picked by hand.
    // That mark is what the next step relies on.
    choice->browser()->originalButton().click();
    settle();
    EXPECT_FALSE(choice->browsing());
    EXPECT_TRUE(shown.setup().choseFilm);
    EXPECT_TRUE(shown.setup().film.disabled);
    // Without choseFilm this click would replace the film as the Walkthrough click did. With it,
    // the intent changes and the film stays disabled.
    tile("Product launch")->click();
    settle();
    EXPECT_TRUE(shown.setup().film.disabled) << "a template picked by hand stays";
    EXPECT_EQ(choice->text(), QStringLiteral("Original"));
}
