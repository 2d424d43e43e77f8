/*
 * Reviews a finished take in the sidebar of a real editor window: scene notes, transcript, footer
 * states and the two ways of transcribing. Every test begins with install(), which writes a short
 * movie, puts it into the model as a walkthrough and waits until its review has been read. What
 * install() is given decides the mode: no microphone gives plain notes, a microphone with words
 * gives a transcript, and one without words makes the footer ask what to do with the speech. Tests
 * then act on widgets and check the review, the model and the requests the fake service received.
 */
#include "panels/walkthrough/WalkthroughSidebar.h"

#include "app/EditorViews.h"
#include "base/Text.h"
#include "capture/WalkthroughReview.h"
#include "editor/ModelFixture.h"
#include "editor/WalkthroughTakes.h"
#include "fakes/AudioFixtures.h"
#include "fakes/ElevenLabsFake.h"
#include "panels/film/FilmChoiceButton.h"
#include "panels/script/PlannerSettings.h"
#include "panels/walkthrough/CueRow.h"
#include "panels/walkthrough/ReviewFields.h"
#include "panels/walkthrough/ReviewFooter.h"
#include "shell/VudovaView.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/KitLabel.h"
#include "shell/kit/Popover.h"
#include "support/DrawnPictures.h"
#include "support/Eventually.h"
#include "support/ModelSeam.h"
#include "support/Speech.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QMenu>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

// Used both for the movie's picture size and for the take's viewport, so the two agree.
const QSizeF viewport(480, 300);

// The client asks for its key through a function. The value is captured by copy, so it outlives
// this call; std::nullopt means that no key is stored.
SpeechClient keyed(std::optional<QString> key)
{
    SpeechClient speech;
    speech.key = [key] { return key; };
    return speech;
}

// The editor window with its review sidebar and the footer's real neighbours, off screen, after a take of three
// scenes was installed; the ElevenLabs fake stands in for the service.
class WalkthroughSidebarTest : public ::testing::Test {
protected:
    // Without an argument the client has no key, which is the case most tests start from;
    // WalkthroughSidebarWithKey passes one.
    explicit WalkthroughSidebarTest(std::optional<QString> key = std::nullopt)
        : fixture(true, keyed(std::move(key)))
        , view(*fixture, UserDefaults(dir.file(QStringLiteral("settings.ini")), UserDefaults::Access::readWrite), [] {})
    {
        sidebar = new WalkthroughSidebar(*fixture, view.hub(), reviewParts(view));
        view.setReviewSidebar(sidebar);
        view.show();
        view.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
    }

    VudovaModel& model() const { return *fixture; }
    // Valid only once a take is installed, as the model has no notes before that.
    WalkthroughReview& review() const { return *model().walkthroughNotes(); }

    // `sound`, when given, is the microphone's audio file.
    void install(std::vector<VoiceWord> words = {}, bool mic = false, const QString& sound = {})
    {
        const QString movie = test::writeTakeMovie(dir.file(QStringLiteral("take.mp4")), 6, viewport);
        // A six-second take divided at 2 and 4 seconds gives scenes of two seconds each. A word at
        // 0.1 s therefore belongs to the first scene and one at 2.6 s to the second.
        WalkthroughEdit edit
            = test::takeOf(movie, 6, CaptureSource::Kind::web, AspectRatio::landscape, viewport, {2.0, 4.0});
        // Words imply a microphone, so a caller who gives words can leave `mic` at false. `mic`
        // alone gives sound that nobody has transcribed yet.
        if (mic || !words.empty()) {
            MicrophoneTake take;
            // The movie's own file stands in when no sound is given, for tests that do not depend
            // on what was said.
            take.url = QUrl::fromLocalFile(sound.isEmpty() ? movie : sound);
            take.duration = 6;
            take.words = std::move(words);
            edit.recording.microphone = take;
        }
        model().installWalkthrough(edit, {}, std::nullopt);
        // The review is read in the background, so its cues and the sidebar's rows can be relied
        // on only after this wait. A failure here leaves install() but not the test.
        ASSERT_TRUE(test::eventually([this] { return model().walkthroughNotes() && !review().reading(); }));
        settle();
        ASSERT_TRUE(sidebar->isVisible());
    }

    void settle()
    {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }

    // Comes first so that it is there before the model's speech client is made, and goes last,
    // after the view and the model.
    test::ElevenLabsFake fake;
    test::TempDir dir;
    test::ModelFixture fixture;
    VudovaView view;
    WalkthroughSidebar* sidebar = nullptr;
};

// The key is needed in two places: the speech client uses it for requests, while the model's flag
// decides what the menus and the footer offer.
class WalkthroughSidebarWithKey : public WalkthroughSidebarTest {
protected:
    WalkthroughSidebarWithKey()
        : WalkthroughSidebarTest(QString::fromLatin1(test::ElevenLabsFake::key))
    {
        model().setHasVoiceKey(true);
    }
};

} // namespace

TEST_F(WalkthroughSidebarTest, ATakeWithoutMicrophoneIsReviewedFromSceneNotes)
{
    install();
    // The second row is used further down, so fewer than two scenes would make that access fail.
    ASSERT_GE(review().cues().size(), 2u);
    EXPECT_EQ(sidebar->sectionTitle().text(), QStringLiteral("Scene notes"));
    EXPECT_TRUE(sidebar->clear().isVisible());
    EXPECT_FALSE(sidebar->sectionMenu().isVisible());
    EXPECT_TRUE(sidebar->contextBox().isVisible());
    ASSERT_EQ(sidebar->rows().size(), review().cues().size());
    EXPECT_EQ(sidebar->rows().front()->label().placeholderText(), QStringLiteral("Scene 1"));
    // No speech was recorded, so a row has a label field but no field for spoken words.
    EXPECT_EQ(sidebar->rows().front()->spoken(), nullptr);

    // The brief keeps its limits in user-perceived characters, typed or pasted.
    sidebar->product().setFocus();
    // Kept to compare with after the undo, since the paste replaces whatever the field held.
    const QString before = review().product();
    sidebar->product().selectAll();
    // One character to the reader, but several code points joined together and 8 units in a
    // QString. It tells a limit in graphemes from one in string length.
    const QString family = QStringLiteral("👨‍👩‍👧");
    QString long150;
    for (int i = 0; i < 50; ++i)
        long150 += QStringLiteral("ab") + family;
    // Fifty repeats of three characters make 150. The first 100 are 33 whole repeats and one more
    // \"a\"; a limit counted in string units would stop after 10 repeats, at 30 characters.
    QGuiApplication::clipboard()->setText(long150);
    QTest::keySequence(&sidebar->product(), QKeySequence::Paste);
    EXPECT_EQ(text::graphemeCount(review().product()), 100);
    EXPECT_EQ(review().product(), text::truncatedToGraphemes(long150, 100));
    QTest::keyClicks(&sidebar->product(), QStringLiteral("x"));
    EXPECT_EQ(text::graphemeCount(review().product()), 100) << "a keystroke past the limit is refused";
    // One undo goes back past both the paste and its shortening. It also shows that the refused
    // \"x\" left no step of its own.
    sidebar->product().undo();
    EXPECT_EQ(review().product(), before) << "the paste is one undoable edit";

    sidebar->context().setFocus();
    // The context field has its own, larger limit: 240 of these 300 characters stay.
    QGuiApplication::clipboard()->setText(QString(300, QLatin1Char('c')));
    sidebar->context().paste();
    EXPECT_EQ(review().description(), QString(240, QLatin1Char('c')));

    // Labels: typed past 100 keeps the first 100 and marks the scene as edited by hand.
    CueRow& first = *sidebar->rows().front();
    first.label().setFocus();
    settle();
    EXPECT_EQ(model().selectedStepID(), first.id()) << "focusing a scene's field selects the scene";
    // The last 20 keystrokes find the field full and change nothing.
    QTest::keyClicks(&first.label(), QString(120, QLatin1Char('l')));
    EXPECT_EQ(review().cues().front().label, QString(100, QLatin1Char('l')));
    EXPECT_TRUE(review().touched().contains(first.id()));

    // "Clear" empties every label.
    QTest::mouseClick(&sidebar->clear(), Qt::LeftButton);
    settle();
    // All cues must count as touched, including those whose label nobody had typed in: emptying a
    // label is an edit by hand too.
    for (const WalkthroughCue& cue : review().cues()) {
        EXPECT_TRUE(cue.label.isEmpty());
        EXPECT_TRUE(review().touched().contains(cue.id));
    }

    // The thumbnail selects its scene; only that row is drawn selected.
    CueRow& second = *sidebar->rows().at(1);
    QTest::mouseClick(&second.thumbnail(), Qt::LeftButton);
    settle();
    EXPECT_EQ(model().selectedStepID(), second.id());
    EXPECT_TRUE(second.selected());
    EXPECT_FALSE(first.selected());

    ReviewFooter& footer = sidebar->footer();
    // The footer swaps whole state widgets. The write button lies two levels inside the ready
    // state, so its grandparent is the widget that should be showing.
    EXPECT_EQ(footer.shownState(), footer.write().parentWidget()->parentWidget());
    EXPECT_FALSE(footer.originalMic().isVisible());
    EXPECT_EQ(footer.write().text(), QStringLiteral("Sign in to write"));
    EXPECT_EQ(footer.disclosure().text(),
        QStringLiteral("Only notes go to AI. The video stays on this computer. You’ll get captions and a script "
                       "without audio."));

    QTest::mouseClick(&sidebar->close(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(model().showsWalkthroughNotes());
}

TEST_F(WalkthroughSidebarTest, CuePicturesAreTheScenesStoryboardPicturesAndFollowTheFormat)
{
    install();
    // Pictures arrive one by one after the install. Waiting for all of them keeps a late arrival
    // from being mistaken for the change of format below.
    ASSERT_TRUE(test::eventually([&] {
        for (const WalkthroughCue& cue : review().cues())
            if (!model().thumbnails().contains(cue.id))
                return false;
        return true;
    })) << "the take's pictures, when they come";
    settle();
    std::vector<StoryboardPicture*> shown;
    for (const CueRow* row : sidebar->rows()) {
        EXPECT_TRUE(row->picture().isVisible());
        shown.push_back(&row->picture());
    }
    ASSERT_FALSE(shown.empty());
    test::DrawnPictures drawn(shown);
    // Asks for a repaint in the take's own landscape format, so the first expectation rests on a
    // fresh drawing and the second on what the switch to portrait causes.
    for (StoryboardPicture* picture : shown)
        picture->update();
    drawn.expect(false);
    model().setAspectRatio(AspectRatio::portrait);
    drawn.expect(true);
}

TEST_F(WalkthroughSidebarTest, ATranscriptIsEditedSceneByScene)
{
    // One word falls in each of the first two scenes, so the first row must show \"Hello\" alone.
    install({{QStringLiteral("Hello"), 0.1, 0.4}, {QStringLiteral("there"), 2.6, 2.9}});
    EXPECT_EQ(sidebar->sectionTitle().text(), QStringLiteral("Scenes & transcript"));
    EXPECT_TRUE(sidebar->sectionMenu().isVisible());
    EXPECT_FALSE(sidebar->clear().isVisible());
    EXPECT_FALSE(sidebar->contextBox().isVisible());
    CueRow& first = *sidebar->rows().front();
    ASSERT_NE(first.spoken(), nullptr);
    EXPECT_EQ(first.spoken()->toPlainText(), QStringLiteral("Hello")) << "the words spoken in the first scene";
    EXPECT_EQ(first.spoken()->accessibleName(), QStringLiteral("Your explanation for scene 1"));

    // "Add context" reveals the context field and then leaves the menu.
    QMenu& menu = *sidebar->sectionMenu().menu();
    // Stands in for opening the menu: its items are brought up to date on this signal, and no
    // popup has to appear on screen.
    Q_EMIT menu.aboutToShow();
    QStringList items;
    for (QAction* action : menu.actions())
        items << action->text();
    EXPECT_EQ(items,
        (QStringList{
            QStringLiteral("Clear scene labels"), QStringLiteral("Clear transcript…"), QStringLiteral("Add context")}));
    menu.actions().last()->trigger();
    settle();
    EXPECT_TRUE(sidebar->contextBox().isVisible());

    // An explanation edit is one undo step of the model.
    first.spoken()->setFocus();
    // With everything selected, the first key replaces the old text, so the result is \"Hi\" and
    // not \"HelloHi\".
    first.spoken()->selectAll();
    QTest::keyClicks(first.spoken(), QStringLiteral("Hi"));
    settle();
    EXPECT_EQ(review().cues().front().spoken, QStringLiteral("Hi"));
    EXPECT_EQ(model().history().undoName(), QStringLiteral("Edit Transcript"));

    // Clearing the transcript asks first.
    Q_EMIT menu.aboutToShow();
    // \"Clear transcript…\" is second in the list whether or not \"Add context\" still follows it.
    menu.actions().at(1)->trigger();
    settle();
    QMessageBox* alert = sidebar->clearAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), QStringLiteral("Clear this transcript?"));
    for (QAbstractButton* choice : alert->buttons())
        if (choice->text() == QStringLiteral("Clear transcript"))
            choice->click();
    settle();
    // Just the words go. The microphone take itself stays, and the sidebar falls back to the plain
    // notes layout with no spoken fields.
    EXPECT_TRUE(model().recording()->microphone->words.empty());
    EXPECT_EQ(sidebar->sectionTitle().text(), QStringLiteral("Scene notes"));
    EXPECT_EQ(sidebar->rows().front()->spoken(), nullptr);
}

TEST_F(WalkthroughSidebarTest, AnUntranscribedMicrophoneAsksHowItsSpeechIsUsed)
{
    install({}, true);
    ReviewFooter& footer = sidebar->footer();
    ASSERT_TRUE(model().needsSpeechChoice());
    // This state is a different widget from the one with the write button, and the transcribe
    // button sits directly in it.
    EXPECT_EQ(footer.shownState(), footer.transcribe().parentWidget());
    QMenu& menu = *footer.transcribe().menu();
    Q_EMIT menu.aboutToShow();
    // No key is stored in this fixture, so the service is offered as something to connect and not
    // as a way to transcribe.
    EXPECT_EQ(menu.actions().last()->text(), QStringLiteral("Connect ElevenLabs…"));

    // "Use scene notes only" moves on to the ready state with the track choice; the list offers the way back.
    QTest::mouseClick(&footer.notesOnly(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(review().skipSpeech());
    EXPECT_TRUE(footer.originalMic().isVisible());
    EXPECT_TRUE(footer.captionsOnly().isVisible());
    EXPECT_EQ(footer.disclosure().text(),
        QStringLiteral("AI writes captions from the text above. The video keeps your original voice."));
    // Replacing the recorded voice changes what has to be done next: a voice must be chosen before
    // anything is written, and a video with captions only is no longer on offer.
    QTest::mouseClick(&footer.aiVoice(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(review().wantsDub());
    EXPECT_EQ(footer.write().text(), QStringLiteral("Choose voice"));
    EXPECT_FALSE(footer.captionsOnly().isVisible());
}

TEST_F(WalkthroughSidebarTest, TheFooterRowsFollowTheProviderTheFilmAndTheProjectMusic)
{
    install();
    ReviewFooter& footer = sidebar->footer();
    ASSERT_NE(footer.musicChoice(), nullptr);
    ASSERT_NE(footer.framePermission(), nullptr);
    EXPECT_TRUE(footer.musicRow().isVisible());
    EXPECT_FALSE(footer.musicCredits().isVisible());
    EXPECT_TRUE(model().needsSignIn());
    EXPECT_FALSE(footer.framePermission()->isVisible()) << "the account must sign in first";

    // A style chosen for the video names its cost once a key can make it; music already in the project takes
    // the row away. The row's controls fit it either way.
    const auto fits = [&] {
        // The control's right edge is translated into the row's coordinates, which holds even if
        // other widgets lie between them. It must end inside the row and still have its preferred
        // width, so it is neither cut off nor squeezed.
        const QWidget& choice = *footer.musicChoice();
        EXPECT_LE(choice.mapTo(&footer.musicRow(), QPoint(choice.width(), 0)).x(), footer.musicRow().width());
        EXPECT_GE(choice.width(), choice.sizeHint().width());
    };
    // Two conditions have to meet before credits are named. The style alone shows nothing, and
    // adding the key brings the line up.
    review().setMusic(MusicBrief{MusicMood::ambient, QString(), std::nullopt});
    settle();
    EXPECT_FALSE(footer.musicCredits().isVisible());
    fits();
    model().setHasVoiceKey(true);
    settle();
    EXPECT_TRUE(footer.musicCredits().isVisible());
    fits();
    model().setHasVoiceKey(false);
    settle();
    const QString bed = dir.file(QStringLiteral("bed.mp3"));
    // The track is set straight on the model, without making any music. The path is all the footer
    // needs here; this test writes no audio to it.
    seam(model()).setMusicTrack(MusicTrack{{}, QUrl::fromLocalFile(bed), Scratch::Media(bed), {}});
    settle();
    EXPECT_FALSE(footer.musicRow().isVisible());
    seam(model()).setMusicTrack(std::nullopt);
    settle();
    EXPECT_TRUE(footer.musicRow().isVisible());

    // Frames go to the provider the consent names, and to no other.
    model().setPlannerSource(PlannerSource::api);
    settle();
    ASSERT_TRUE(footer.framePermission()->isVisible());
    EXPECT_EQ(footer.provider().text(), QStringLiteral("Claude"));
    auto* consent = footer.framePermission()->findChild<QCheckBox*>();
    ASSERT_NE(consent, nullptr);
    consent->click();
    settle();
    // Consent is stored as the provider it was given for, not as a plain yes. That is why the
    // change of provider below unticks the box without anyone touching it.
    EXPECT_EQ(review().film().frameProvider, PlannerSource::api);
    EXPECT_EQ(footer.disclosure().text(),
        QStringLiteral("Sends notes and 3 uncropped frames per scene to Claude. Audio stays on this computer."));
    model().setPlannerSource(PlannerSource::openAI);
    settle();
    EXPECT_FALSE(consent->isChecked());
    // The text has to withdraw the promise about frames together with the tick, since the new
    // provider was never agreed to.
    EXPECT_EQ(footer.disclosure().text(),
        QStringLiteral("Only notes go to AI. The video stays on this computer. You’ll get captions and a script "
                       "without audio."));

    // The template row shows the review's camera-template choice, whoever writes it.
    ASSERT_NE(footer.templateRow(), nullptr);
    EXPECT_TRUE(footer.templateRow()->isVisible());
    auto* film = footer.templateRow()->findChild<FilmChoiceButton*>();
    ASSERT_NE(film, nullptr);
    // Checks the separator rather than the whole label, so the test does not depend on which
    // template is chosen by default.
    EXPECT_TRUE(film->text().contains(QString::fromUtf8(" · "))) << film->text().toStdString();
    // A changed copy is handed back through setFilm(), so the review hears of the change and the
    // footer can follow it.
    FilmChoice off = review().film();
    off.disabled = true;
    review().setFilm(off);
    settle();
    EXPECT_EQ(film->text(), QStringLiteral("Original"));
    EXPECT_FALSE(footer.framePermission()->isVisible()) << "no frames without a camera template";
    // The camera template is switched on again here, so the missing permission row is now due to
    // the provider alone.
    model().setPlannerSource(PlannerSource::builtIn);
    off.disabled = false;
    review().setFilm(off);
    settle();
    EXPECT_FALSE(footer.framePermission()->isVisible());
    EXPECT_EQ(footer.write().text(), QStringLiteral("Choose AI provider"));

    // The provider button opens the AI settings beside it; closing them lowers the model's flag.
    QTest::mouseClick(&footer.provider(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(model().showPlannerSettings());
    ASSERT_NE(footer.plannerSettings(), nullptr);
    EXPECT_TRUE(footer.plannerSettings()->isVisible());
    EXPECT_NE(qobject_cast<PlannerSettings*>(footer.plannerSettings()->content()), nullptr);
    footer.plannerSettings()->close();
    settle();
    EXPECT_FALSE(model().showPlannerSettings());
    // The flag drops at once, but the popover object may go a little later, so its pointer is
    // waited for.
    EXPECT_TRUE(test::eventually([&] { return footer.plannerSettings() == nullptr; }));
}

TEST_F(WalkthroughSidebarWithKey, ScribeHearsTheMicrophoneOnlyAfterTheAlertIsAccepted)
{
    // The reply has two words with a spacing entry between them, and the spacing must not be
    // counted as a word. \"Open\" starts at 0.2 s in the first scene and \"settings\" at 2.4 s in
    // the second.
    fake.setTranscript(nlohmann::json::array({{{"text", "Open"}, {"start", 0.2}, {"end", 0.6}, {"type", "word"}},
        {{"text", " "}, {"start", 0.6}, {"end", 0.65}, {"type", "spacing"}},
        {{"text", "settings"}, {"start", 2.4}, {"end", 2.9}, {"type", "word"}}}));
    install({}, true);
    ReviewFooter& footer = sidebar->footer();
    QMenu& menu = *footer.transcribe().menu();
    // Goes as far as the question and no further, so that each answer can be tried from the same
    // point. The menu is refreshed each time before its last item is used.
    const auto askScribe = [&] {
        Q_EMIT menu.aboutToShow();
        ASSERT_EQ(menu.actions().last()->text(), QStringLiteral("ElevenLabs Scribe · Auto…"));
        menu.actions().last()->trigger();
        settle();
        ASSERT_NE(footer.scribeAlert(), nullptr);
        EXPECT_EQ(footer.scribeAlert()->text(), QStringLiteral("Transcribe with ElevenLabs?"));
    };
    const auto press = [&](const QString& title) {
        for (QAbstractButton* choice : footer.scribeAlert()->buttons())
            if (choice->text() == title)
                choice->click();
        settle();
    };

    askScribe();
    // The fake's request log is the proof that no audio left: it is empty after the question and
    // still empty after \"Cancel\".
    EXPECT_TRUE(fake.requests("POST", "/v1/speech-to-text").empty()) << "asking sends nothing";
    press(QStringLiteral("Cancel"));
    EXPECT_FALSE(review().transcribing());
    EXPECT_TRUE(fake.requests("POST", "/v1/speech-to-text").empty());

    askScribe();
    press(QStringLiteral("Send mic audio"));
    // Not transcribing is also how the review looks before it starts, so this wait alone proves
    // little. The request count and the two words below show that the job really ran.
    ASSERT_TRUE(test::eventually([&] { return !review().transcribing(); }));
    EXPECT_EQ(fake.requests("POST", "/v1/speech-to-text").size(), 1u);
    EXPECT_EQ(model().recording()->microphone->words.size(), 2u);
    settle();
    EXPECT_EQ(review().cues().front().spoken, QStringLiteral("Open"));
    EXPECT_TRUE(footer.originalMic().isVisible()) << "the ready state with the track choice";
}

TEST_F(WalkthroughSidebarTest, OnDeviceTranscriptionTurnsSpokenWordsIntoSceneNotes)
{
    // The test needs real speech, which is synthesised on the spot. A machine without the
    // synthesiser skips it instead of failing.
    if (!test::canSpeak())
        GTEST_SKIP() << "espeak-ng is not installed";
    const QString wav = dir.file(QStringLiteral("spoken.wav"));
    ASSERT_TRUE(test::speak(QStringLiteral("hello world"), wav));
    // The spoken file takes the place of the movie as the microphone's audio, because this time
    // the sound is really listened to.
    install({}, true, wav);
    ReviewFooter& footer = sidebar->footer();
    QMenu& menu = *footer.transcribe().menu();
    // The item for connecting the service is there from the start, so more than one item means
    // that a language has arrived. The signal is sent on each try, as the list is refreshed only
    // then.
    ASSERT_TRUE(test::eventually([&] {
        QCoreApplication::processEvents();
        Q_EMIT menu.aboutToShow();
        return menu.actions().size() > 1;
    })) << "the installed languages load in the background";
    EXPECT_EQ(menu.actions().front()->text(), QStringLiteral("On this computer · English"));
    EXPECT_FALSE(footer.noLanguage().isVisible());
    menu.actions().front()->trigger();
    settle();
    ASSERT_TRUE(test::eventually([&] { return !review().transcribing(); }));
    const std::vector<VoiceWord>& words = model().recording()->microphone->words;
    // Recognition may split the phrase differently from one run to another, so the count has a
    // lower limit and only the first word is compared exactly.
    ASSERT_GE(words.size(), 2u);
    EXPECT_EQ(words[0].text, QStringLiteral("hello"));
    settle();
    EXPECT_TRUE(review().cues().front().spoken.startsWith(QStringLiteral("hello")));
    // The words change the sidebar from plain notes to the transcript layout, the same one a take
    // installed with words shows.
    EXPECT_EQ(sidebar->sectionTitle().text(), QStringLiteral("Scenes & transcript"));
    EXPECT_TRUE(footer.originalMic().isVisible());
}
