/*
 * Drives the walkthrough desk inside a real editor window, from the setup card through countdown
 * and recording to cancelling. Tests press buttons and type as a user would, then compare three
 * things: what the widgets show, what the session holds and whether the model still has a
 * walkthrough. Two kinds of time are in play: the session runs on the fixture's virtual clock,
 * which advanceUntil() moves, while fades are waited for with test::eventually(). Queued events
 * are let through with settle() after each action, before its results are read.
 */
#include "panels/walkthrough/WalkthroughDesk.h"

#include "capture/WalkthroughSession.h"
#include "editor/ModelFixture.h"
#include "panels/stage/PageHost.h"
#include "panels/walkthrough/SetupCard.h"
#include "panels/walkthrough/WalkthroughToolbar.h"
#include "panels/walkthrough/WebStage.h"
#include "panels/walkthrough/WindowStage.h"
#include "shell/VudovaView.h"
#include "shell/kit/FadingPicture.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/KitLabel.h"
#include "shell/kit/Motion.h"
#include "shell/kit/TabularLabel.h"
#include "support/Eventually.h"
#include "support/TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QGraphicsEffect>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

using Phase = WalkthroughSession::Phase;
using Kind = Phase::Kind;

// The editor window with its walkthrough desk, off screen, on a model whose walkthroughs have the real browser
// engine.
class WalkthroughDeskTest : public ::testing::Test {
protected:
    // Settings go to a file in the temporary folder, so a run neither reads nor changes the user's
    // own.
    WalkthroughDeskTest()
        : view(*fixture, UserDefaults(dir.file(QStringLiteral("settings.ini")), UserDefaults::Access::readWrite), [] {})
    {
        // The factory counts its calls, which lets a test tell that the voice settings were asked
        // for without looking for the widget.
        desk = new WalkthroughDesk(*fixture, view.hub(), [this] {
            ++voiceSettingsMade;
            return new QWidget;
        });
        view.setWalkthroughDesk(desk);
        view.show();
        view.activateWindow();
        // A widget has keyboard focus only in the active window, so the focus checks below depend
        // on this wait.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
        settle();
    }

    // A test can end, or stop at a failed assertion, with a walkthrough still open. It is
    // cancelled here while the view and the model exist, and its queued events run before the
    // members are destroyed.
    ~WalkthroughDeskTest() override
    {
        if (fixture->walkthrough())
            fixture->walkthrough()->cancel();
        settle();
    }

    VudovaModel& model() const { return *fixture; }
    // Valid only while a walkthrough is open. After a cancel, tests compare model().walkthrough()
    // with nullptr instead of calling this.
    WalkthroughSession& session() const { return *model().walkthrough(); }

    // Runs several rounds because handling one event can queue another. It does not wait for time
    // to pass, so anything timed needs eventually() or advanceUntil().
    void settle()
    {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }

    // Starts a walkthrough with nothing chosen but the address, and returns the desk's card. An
    // empty address is the case of a user who has yet to type one.
    SetupCard& open(const QString& address = {})
    {
        model().startWalkthrough(address, std::nullopt, std::nullopt, FilmChoice{});
        settle();
        EXPECT_TRUE(desk->isVisible());
        return *desk->setupCard();
    }

    // Finds a button by its accessible name, among those not hidden within `in`. A nullptr is a
    // real answer here: tests use it to show that a row is absent at the moment.
    static QAbstractButton* button(QWidget& in, const QString& name)
    {
        for (QAbstractButton* candidate : in.findChildren<QAbstractButton*>())
            if (candidate->accessibleName() == name && candidate->isVisibleTo(&in))
                return candidate;
        return nullptr;
    }

    // A failed assertion leaves this helper but not the test that called it, so the test goes on
    // with the failure recorded. Checking for null first lets callers pass the result of button()
    // straight in.
    static void press(QAbstractButton* pressed)
    {
        ASSERT_NE(pressed, nullptr);
        ASSERT_TRUE(pressed->isEnabled()) << pressed->accessibleName().toStdString();
        QTest::mouseClick(pressed, Qt::LeftButton);
    }

    // Takes the last visible label that wraps its text, which is how the card's note is told from
    // its one-line labels. The card must show at least one such label, as last() needs a list that
    // is not empty.
    QString note(SetupCard& card) const
    {
        QStringList texts;
        for (KitLabel* label : card.findChildren<KitLabel*>())
            if (label->isVisibleTo(&card) && label->wordWrap())
                texts << label->text();
        return texts.last();
    }

    // Moves the session's virtual time on in small steps until `done`, with the real page working meanwhile.
    bool advanceUntil(const std::function<bool()>& done, double seconds = 20)
    {
        // Each try moves the session on by 0.01 s and gives the page 2 ms of real time, so one
        // virtual second takes 100 tries. The limit is handed over in milliseconds: 20 becomes
        // 20000.
        return test::eventually(
            [&] {
                fixture.clock.advance(0.01);
                QTest::qWait(2);
                return done();
            },
            int(seconds * 1000));
    }

    // The order matters: the view's settings path is made from `dir` and the view refers to the
    // fixture's model. Members are destroyed in reverse, so the view goes before both.
    test::TempDir dir;
    test::ModelFixture fixture;
    VudovaView view;
    WalkthroughDesk* desk = nullptr;
    int voiceSettingsMade = 0;
};

} // namespace

TEST_F(WalkthroughDeskTest, TheSetupCardWritesEveryChoiceIntoTheSession)
{
    SetupCard& card = open();
    EXPECT_TRUE(card.isVisible());
    EXPECT_TRUE(card.addressField().hasFocus());
    EXPECT_EQ(card.primary().text(), QStringLiteral("Open website"));

    // Typed key by key with no Return, so the session has to follow the field while it is being
    // edited.
    QTest::keyClicks(&card.addressField(), QStringLiteral("example.com"));
    EXPECT_EQ(session().address, QStringLiteral("example.com"));

    press(button(card, QStringLiteral("App window")));
    settle();
    EXPECT_EQ(session().kind, CaptureSource::Kind::window);
    // The address has no use for a window source, so the field must give up the focus it took when
    // the card opened.
    EXPECT_FALSE(card.addressField().hasFocus());
    EXPECT_EQ(card.primary().text(), QStringLiteral("Choose window"));
    EXPECT_EQ(note(card), QStringLiteral("Only the selected window is recorded. System audio stays off."));
    EXPECT_TRUE(button(card, QStringLiteral("App window"))->isChecked());

    press(button(card, QStringLiteral("Website")));
    settle();
    EXPECT_EQ(session().kind, CaptureSource::Kind::web);
    EXPECT_TRUE(card.addressField().hasFocus());
    EXPECT_EQ(session().address, QStringLiteral("example.com")) << "switching the source keeps the address";

    // The pause switch shows only while the microphone is off, the transcription menu only while it is on.
    EXPECT_NE(button(card, QStringLiteral("Shorten long pauses")), nullptr);
    EXPECT_EQ(button(card, QStringLiteral("Transcribe")), nullptr);
    press(button(card, QStringLiteral("Shorten long pauses")));
    EXPECT_FALSE(session().tighten);
    press(button(card, QStringLiteral("Record microphone")));
    settle();
    EXPECT_TRUE(session().micEnabled);
    EXPECT_EQ(button(card, QStringLiteral("Shorten long pauses")), nullptr);
    ASSERT_NE(button(card, QStringLiteral("Transcribe")), nullptr);
    EXPECT_EQ(button(card, QStringLiteral("Transcribe"))->text(), QStringLiteral("Choose after recording"));

    // Without an ElevenLabs key the last item connects one and leaves the choice alone.
    QList<QAction*> items = card.transcriptionMenu().actions();
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.last()->text(), QStringLiteral("Connect ElevenLabs…"));
    // Triggered directly on the action, so the menu never has to open. The count then shows that
    // the settings were made once, and the transcription choice is still the default.
    items.last()->trigger();
    settle();
    EXPECT_EQ(voiceSettingsMade, 1);
    EXPECT_EQ(session().transcription, TranscriptionChoice{});

    model().setHasVoiceKey(true);
    settle();
    // Read again because the entries depend on the key: the last one has turned from connecting
    // the service into choosing it.
    items = card.transcriptionMenu().actions();
    EXPECT_EQ(items.last()->text(), QStringLiteral("ElevenLabs Scribe · Auto"));
    items.last()->trigger();
    settle();
    EXPECT_EQ(session().transcription, TranscriptionChoice{TranscriptionChoice::Scribe{}});
    EXPECT_EQ(button(card, QStringLiteral("Transcribe"))->text(), QStringLiteral("ElevenLabs Scribe · Auto"));
    EXPECT_EQ(note(card),
        QStringLiteral(
            "After you stop, only mic audio goes to ElevenLabs for transcription. Uses ElevenLabs credits."));

    // Turning the microphone off resets the choice; on again it reads "Choose after recording".
    press(button(card, QStringLiteral("Record microphone")));
    settle();
    EXPECT_FALSE(session().micEnabled);
    EXPECT_EQ(session().transcription, TranscriptionChoice{});
    press(button(card, QStringLiteral("Record microphone")));
    settle();
    EXPECT_EQ(button(card, QStringLiteral("Transcribe"))->text(), QStringLiteral("Choose after recording"));
}

TEST_F(WalkthroughDeskTest, TheSetupCardFitsItsRowsAfterTheMicrophoneSwitch)
{
    SetupCard& card = open();
    // The height the card should have now. Wrapped text makes height depend on width, so the fixed
    // card width is used where the layout supports that, and the plain size hint otherwise.
    const auto fitted = [&] {
        return card.hasHeightForWidth() ? card.heightForWidth(SetupCard::width) : card.sizeHint().height();
    };
    EXPECT_EQ(card.height(), fitted());
    // Four presses switch the microphone on, off, on and off. The card therefore has to shrink as
    // well as grow; one that kept its tallest height would fail on the second pass.
    for (int i = 0; i < 4; ++i) {
        press(button(card, QStringLiteral("Record microphone")));
        settle();
        EXPECT_EQ(card.height(), fitted()) << "microphone " << session().micEnabled;
        // The card stays in the middle of the desk.
        EXPECT_LE(std::abs(card.geometry().center().y() - desk->rect().center().y()), 1);
    }
}

TEST_F(WalkthroughDeskTest, TheWindowStageCountsDownInTheInterfaceFaceWithDigitsInFixedCells)
{
    SetupCard& card = open();
    press(button(card, QStringLiteral("App window")));
    settle();
    // A made-up window is enough, since the countdown is reached without recording anything from
    // it.
    DesktopWindow window;
    window.frame = QRect(0, 0, 1280, 800);
    window.application = QStringLiteral("Sketchpad");
    session().chooseWindow(window);
    settle();
    ASSERT_EQ(session().phase().kind, Kind::countdown);
    ASSERT_TRUE(desk->windowStage()->isVisible());
    const KitLabel& text = desk->windowStage()->text();
    // The expected text is built from the session's own count, so the test does not depend on
    // where the countdown starts.
    EXPECT_EQ(text.text(), QStringLiteral("Recording starts in %1").arg(session().phase().count));
    EXPECT_NE(qobject_cast<const TabularLabel*>(&text), nullptr);
    // QFontInfo tells which font is really in use, not which was asked for, so a silent fallback
    // to another family fails here.
    EXPECT_EQ(QFontInfo(text.font()).family(), QStringLiteral("Inter"));
}

TEST_F(WalkthroughDeskTest, AFailedStartShowsTheProblemUntilTheAddressIsEdited)
{
    SetupCard& card = open();
    QTest::keyClicks(&card.addressField(), QStringLiteral("not an address"));
    // Return in the field stands for the primary button. The start is refused, so the session
    // stays in setup and carries the reason as its issue.
    QTest::keyClick(&card.addressField(), Qt::Key_Return);
    settle();
    EXPECT_EQ(session().phase(), Phase{Kind::setup});
    ASSERT_TRUE(session().issue().has_value());
    EXPECT_EQ(note(card), QStringLiteral("Enter a website address or a localhost URL."));

    // What remains, \"not an addres\", is no better an address. The edit itself clears the issue,
    // not a new check of the text.
    QTest::keyClick(&card.addressField(), Qt::Key_Backspace);
    settle();
    EXPECT_FALSE(session().issue().has_value());
    EXPECT_EQ(
        note(card), QStringLiteral("Set up the page before recording. You can choose scene direction after the take."));
}

TEST_F(WalkthroughDeskTest, TheCloseButtonAndTheDimmedWindowCancelButTheCardDoesNot)
{
    SetupCard& card = open();
    // Qt hands a mouse press that a widget ignores to its parent, which here would end in the desk
    // and cancel. The card has to keep clicks on its own empty areas.
    QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(10, 10));
    settle();
    ASSERT_NE(model().walkthrough(), nullptr);
    // Near the desk's corner, well away from the centred card.
    QTest::mouseClick(desk, Qt::LeftButton, {}, QPoint(5, 5));
    settle();
    EXPECT_EQ(model().walkthrough(), nullptr);
    EXPECT_FALSE(desk->isVisible());

    SetupCard& again = open();
    press(button(again, QStringLiteral("Close")));
    settle();
    EXPECT_EQ(model().walkthrough(), nullptr);
}

TEST_F(WalkthroughDeskTest, AWebTakeRunsFromTheToolbar)
{
    SetupCard& card = open(QStringLiteral("vudova://sample"));
    press(&card.primary());
    settle();
    ASSERT_TRUE(advanceUntil([this] { return session().phase() == Phase{Kind::ready}; }));
    // The ready phase and the loaded page are separate conditions, and both are awaited before
    // Start is expected to be enabled.
    ASSERT_TRUE(advanceUntil([this] { return session().pageState() == PageLoadState::loaded(); }));
    settle();
    WalkthroughToolbar& bar = *desk->toolbar();
    WebStage& stage = *desk->webStage();
    EXPECT_FALSE(card.isVisible());
    EXPECT_TRUE(stage.isVisible());
    EXPECT_FALSE(desk->windowStage()->isVisible());
    EXPECT_EQ(bar.quiet().text(), QStringLiteral("Cancel"));
    ASSERT_TRUE(bar.start().isVisible());
    EXPECT_TRUE(bar.start().isEnabled());
    EXPECT_EQ(stage.page().size(), stage.pageFrame().size());

    press(&bar.start());
    settle();
    EXPECT_TRUE(session().isCounting());
    EXPECT_TRUE(stage.countdownShown());
    // During the countdown there is nothing left to start and nothing yet to stop, so the quiet
    // button is the one way out and still reads \"Cancel\".
    EXPECT_FALSE(bar.start().isVisible());
    EXPECT_FALSE(bar.stop().isVisible());
    EXPECT_EQ(bar.quiet().text(), QStringLiteral("Cancel"));

    ASSERT_TRUE(advanceUntil([this] { return session().isRecording(); }));
    settle();
    EXPECT_FALSE(stage.countdownShown());
    // The same button as before under a new label: from here on leaving would lose recorded
    // material, so it asks first.
    EXPECT_EQ(bar.quiet().text(), QStringLiteral("Discard…"));
    EXPECT_TRUE(bar.stop().isVisible());

    // "Discard…" asks first; "Keep recording" leaves the take running.
    press(&bar.quiet());
    settle();
    QMessageBox* alert = desk->discardAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), QStringLiteral("Discard this recording?"));
    EXPECT_EQ(alert->informativeText(), QStringLiteral("Your previous project will stay open."));
    // Choices are matched by their text, so the order in which the message box lists its buttons
    // does not matter.
    for (QAbstractButton* choice : alert->buttons())
        if (choice->text() == QStringLiteral("Keep recording"))
            choice->click();
    settle();
    EXPECT_TRUE(session().isRecording());

    // Stop is visible from the beginning of the take, but its enabled state is checked only after
    // 0.6 s of recording.
    ASSERT_TRUE(advanceUntil([this] { return session().elapsed() >= 0.6; }));
    settle();
    EXPECT_TRUE(bar.stop().isEnabled());
    press(&bar.quiet());
    settle();
    // Asked for again rather than reused, since the first alert was answered and this press has to
    // bring up its own.
    alert = desk->discardAlert();
    ASSERT_NE(alert, nullptr);
    for (QAbstractButton* choice : alert->buttons())
        if (choice->text() == QStringLiteral("Discard"))
            choice->click();
    settle();
    // Discarding ends the whole walkthrough, not just the take: the model has none left and the
    // desk is hidden.
    EXPECT_EQ(model().walkthrough(), nullptr);
    EXPECT_FALSE(desk->isVisible());
}

TEST_F(WalkthroughDeskTest, TheSetupFadesInAndCrossFadesToTheToolbarUnlessMotionIsReduced)
{
    // The setting is shared by the whole process. A destructor puts it back even when a failed
    // assertion leaves the test early, so later tests still see normal motion.
    struct Reduced {
        ~Reduced() { Motion::setReduced(false); }
    } const restore;
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        Motion::setReduced(reduced);
        SetupCard& card = open(QStringLiteral("vudova://sample"));
        EXPECT_EQ(desk->appearing(), !reduced);
        // The fade is done with a graphics effect on the card, so its presence must match the
        // motion setting from the first moment.
        EXPECT_EQ(card.graphicsEffect() != nullptr, !reduced);
        EXPECT_TRUE(test::eventually([&] { return !desk->appearing(); }, 2000));
        EXPECT_EQ(card.graphicsEffect(), nullptr) << "no effect is left on the card once it shows";

        // The row the microphone switch brings fades in.
        press(button(card, QStringLiteral("Record microphone")));
        settle();
        EXPECT_TRUE(session().micEnabled);
        EXPECT_EQ(card.micChanging(), !reduced);
        EXPECT_TRUE(test::eventually([&] { return !card.micChanging(); }, 2000));
        EXPECT_TRUE(button(card, QStringLiteral("Transcribe")) != nullptr);
        // The second press takes the row away again, which has to be animated just like its
        // arrival. It also leaves the microphone off for the start below.
        press(button(card, QStringLiteral("Record microphone")));
        settle();
        EXPECT_FALSE(session().micEnabled);
        EXPECT_EQ(card.micChanging(), !reduced);
        EXPECT_TRUE(test::eventually([&] { return !card.micChanging(); }, 2000));
        for (QWidget* row : card.findChildren<QWidget*>())
            EXPECT_EQ(row->graphicsEffect(), nullptr) << "no effect is left on a row";

        press(&card.primary());
        settle();
        ASSERT_NE(session().phase(), Phase{});
        EXPECT_TRUE(desk->toolbar()->isVisible());
        if (reduced) {
            EXPECT_EQ(desk->leaving(), nullptr);
        } else {
            // A picture of the old setup lies over the whole desk while it fades. The toolbar
            // beneath is already live, so the picture must let mouse events through to it.
            ASSERT_NE(desk->leaving(), nullptr);
            EXPECT_TRUE(desk->leaving()->testAttribute(Qt::WA_TransparentForMouseEvents));
            EXPECT_EQ(desk->leaving()->geometry(), desk->rect());
            EXPECT_TRUE(test::eventually([&] { return desk->leaving() == nullptr; }, 2000));
        }
        // Ends this pass's walkthrough, so that the next open() starts from nothing.
        session().cancel();
        settle();
    }
}

TEST_F(WalkthroughDeskTest, TheDeskGoesWithAFadeOverTheEditorUnlessMotionIsReduced)
{
    struct Reduced {
        ~Reduced() { Motion::setReduced(false); }
    } const restore;
    // Looks among the view's direct children only, so a fading picture deeper down, such as one
    // inside the desk, is not taken for this one.
    const auto fading = [&]() -> QWidget* {
        for (FadingPicture* picture : view.findChildren<FadingPicture*>(QString(), Qt::FindDirectChildrenOnly))
            if (picture->isVisible())
                return picture;
        return nullptr;
    };
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        Motion::setReduced(reduced);
        open(QStringLiteral("vudova://sample"));
        // The fade in has to be over before the cancel, so that what is seen afterwards belongs to
        // the desk's going.
        EXPECT_TRUE(test::eventually([&] { return !desk->appearing(); }, 2000));
        session().cancel();
        settle();
        ASSERT_EQ(model().walkthrough(), nullptr);
        // The desk itself is hidden at once in both passes. Only its picture stays for the length
        // of the fade, and with reduced motion not even that.
        EXPECT_FALSE(desk->isVisible());
        if (reduced) {
            EXPECT_EQ(fading(), nullptr);
            continue;
        }
        ASSERT_NE(fading(), nullptr) << "the desk's last picture over the editor";
        EXPECT_EQ(fading()->geometry(), view.rect());
        EXPECT_TRUE(fading()->testAttribute(Qt::WA_TransparentForMouseEvents));
        EXPECT_TRUE(test::eventually([&] { return fading() == nullptr; }, 2000));
    }
}
