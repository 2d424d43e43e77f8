#include "panels/walkthrough/WalkthroughSidebar.h"

#include "base/Text.h"
#include "capture/WalkthroughReview.h"
#include "editor/ModelFixture.h"
#include "editor/WalkthroughTakes.h"
#include "panels/walkthrough/CueRow.h"
#include "panels/walkthrough/ReviewFields.h"
#include "panels/walkthrough/ReviewFooter.h"
#include "shell/VudovaView.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/KitLabel.h"
#include "support/Eventually.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

const QSizeF viewport(480, 300);

// The editor window with its review sidebar, off screen, after a take of three scenes was installed.
class WalkthroughSidebarTest : public ::testing::Test {
protected:
    WalkthroughSidebarTest()
        : view(*fixture, UserDefaults(dir.file(QStringLiteral("settings.ini")), UserDefaults::Access::readWrite), [] {})
    {
        sidebar = new WalkthroughSidebar(*fixture, view.hub(), [this] {
            ++voiceSettingsMade;
            return new QWidget;
        });
        view.setReviewSidebar(sidebar);
        view.show();
        view.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
    }

    VudovaModel& model() const { return *fixture; }
    WalkthroughReview& review() const { return *model().walkthroughNotes(); }

    void install(std::vector<VoiceWord> words = {}, bool mic = false)
    {
        const QString movie = test::writeTakeMovie(dir.file(QStringLiteral("take.mp4")), 6, viewport);
        WalkthroughEdit edit
            = test::takeOf(movie, 6, CaptureSource::Kind::web, AspectRatio::landscape, viewport, {2.0, 4.0});
        if (mic || !words.empty()) {
            MicrophoneTake take;
            take.url = QUrl::fromLocalFile(movie);
            take.duration = 6;
            take.words = std::move(words);
            edit.recording.microphone = take;
        }
        model().installWalkthrough(edit, {}, std::nullopt);
        ASSERT_TRUE(test::eventually([this] { return model().walkthroughNotes() && !review().reading(); }));
        settle();
        ASSERT_TRUE(sidebar->isVisible());
    }

    void settle()
    {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }

    test::TempDir dir;
    test::ModelFixture fixture;
    VudovaView view;
    WalkthroughSidebar* sidebar = nullptr;
    int voiceSettingsMade = 0;
};

} // namespace

TEST_F(WalkthroughSidebarTest, ATakeWithoutMicrophoneIsReviewedFromSceneNotes)
{
    install();
    ASSERT_GE(review().cues().size(), 2u);
    EXPECT_EQ(sidebar->sectionTitle().text(), QStringLiteral("Scene notes"));
    EXPECT_TRUE(sidebar->clear().isVisible());
    EXPECT_FALSE(sidebar->sectionMenu().isVisible());
    EXPECT_TRUE(sidebar->contextBox().isVisible());
    ASSERT_EQ(sidebar->rows().size(), review().cues().size());
    EXPECT_EQ(sidebar->rows().front()->label().placeholderText(), QStringLiteral("Scene 1"));
    EXPECT_EQ(sidebar->rows().front()->spoken(), nullptr);

    // The brief keeps its limits in user-perceived characters, typed or pasted.
    sidebar->product().setFocus();
    const QString before = review().product();
    sidebar->product().selectAll();
    const QString family = QStringLiteral("👨‍👩‍👧");
    QString long150;
    for (int i = 0; i < 50; ++i)
        long150 += QStringLiteral("ab") + family;
    QGuiApplication::clipboard()->setText(long150);
    QTest::keySequence(&sidebar->product(), QKeySequence::Paste);
    EXPECT_EQ(text::graphemeCount(review().product()), 100);
    EXPECT_EQ(review().product(), text::truncatedToGraphemes(long150, 100));
    QTest::keyClicks(&sidebar->product(), QStringLiteral("x"));
    EXPECT_EQ(text::graphemeCount(review().product()), 100) << "a keystroke past the limit is refused";
    sidebar->product().undo();
    EXPECT_EQ(review().product(), before) << "the paste is one undoable edit";

    sidebar->context().setFocus();
    QGuiApplication::clipboard()->setText(QString(300, QLatin1Char('c')));
    sidebar->context().paste();
    EXPECT_EQ(review().description(), QString(240, QLatin1Char('c')));

    // Labels: typed past 100 keeps the first 100 and marks the scene as edited by hand.
    CueRow& first = *sidebar->rows().front();
    first.label().setFocus();
    settle();
    EXPECT_EQ(model().selectedStepID(), first.id()) << "focusing a scene's field selects the scene";
    QTest::keyClicks(&first.label(), QString(120, QLatin1Char('l')));
    EXPECT_EQ(review().cues().front().label, QString(100, QLatin1Char('l')));
    EXPECT_TRUE(review().touched().contains(first.id()));

    // "Clear" empties every label.
    QTest::mouseClick(&sidebar->clear(), Qt::LeftButton);
    settle();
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

TEST_F(WalkthroughSidebarTest, ATranscriptIsEditedSceneByScene)
{
    install({{QStringLiteral("Hello"), 0.1, 0.4}, {QStringLiteral("there"), 2.6, 2.9}});
    EXPECT_EQ(sidebar->sectionTitle().text(), QStringLiteral("Scenes & transcript"));
    EXPECT_TRUE(sidebar->sectionMenu().isVisible());
    EXPECT_FALSE(sidebar->clear().isVisible());
    EXPECT_FALSE(sidebar->contextBox().isVisible());
    CueRow& first = *sidebar->rows().front();
    ASSERT_NE(first.spoken(), nullptr);
    EXPECT_EQ(first.spoken()->toPlainText(), review().cues().front().spoken);
    EXPECT_EQ(first.spoken()->accessibleName(), QStringLiteral("Your explanation for scene 1"));

    // "Add context" reveals the context field and then leaves the menu.
    QMenu& menu = *sidebar->sectionMenu().menu();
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
    first.spoken()->selectAll();
    QTest::keyClicks(first.spoken(), QStringLiteral("Hi"));
    settle();
    EXPECT_EQ(review().cues().front().spoken, QStringLiteral("Hi"));
    EXPECT_EQ(model().history().undoName(), QStringLiteral("Edit Transcript"));

    // Clearing the transcript asks first.
    Q_EMIT menu.aboutToShow();
    menu.actions().at(1)->trigger();
    settle();
    QMessageBox* alert = sidebar->clearAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), QStringLiteral("Clear this transcript?"));
    for (QAbstractButton* choice : alert->buttons())
        if (choice->text() == QStringLiteral("Clear transcript"))
            choice->click();
    settle();
    EXPECT_TRUE(model().recording()->microphone->words.empty());
    EXPECT_EQ(sidebar->sectionTitle().text(), QStringLiteral("Scene notes"));
    EXPECT_EQ(sidebar->rows().front()->spoken(), nullptr);
}

TEST_F(WalkthroughSidebarTest, AnUntranscribedMicrophoneAsksHowItsSpeechIsUsed)
{
    install({}, true);
    ReviewFooter& footer = sidebar->footer();
    ASSERT_TRUE(model().needsSpeechChoice());
    EXPECT_EQ(footer.shownState(), footer.transcribe().parentWidget());
    QMenu& menu = *footer.transcribe().menu();
    Q_EMIT menu.aboutToShow();
    EXPECT_EQ(menu.actions().last()->text(), QStringLiteral("Connect ElevenLabs…"));

    // "Use scene notes only" moves on to the ready state with the track choice; the list offers the way back.
    QTest::mouseClick(&footer.notesOnly(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(review().skipSpeech());
    EXPECT_TRUE(footer.originalMic().isVisible());
    EXPECT_TRUE(footer.captionsOnly().isVisible());
    EXPECT_EQ(footer.disclosure().text(),
        QStringLiteral("AI writes captions from the text above. The video keeps your original voice."));
    QTest::mouseClick(&footer.aiVoice(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(review().wantsDub());
    EXPECT_EQ(footer.write().text(), QStringLiteral("Choose voice"));
    EXPECT_FALSE(footer.captionsOnly().isVisible());
}
