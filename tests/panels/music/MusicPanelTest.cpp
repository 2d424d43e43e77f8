/*
 * Exercises the music panel, the separate music choice and the description field through real
 * widgets, with a real model behind the first two. Clicks lead to model calls whose undo names,
 * settings and playhead are checked, and after settle() the widgets are checked against the model
 * again. Importing, the waveform levels and the end of composing can take longer, so those checks
 * poll with eventually(). The file chooser, the opening of links and the composing task are test
 * versions that record requests or play out what a test needs.
 */
#include "panels/music/MusicPanel.h"

#include "base/Cancelled.h"
#include "editor/VoiceFixture.h"
#include "panels/music/ConnectMusic.h"
#include "panels/music/DescriptionField.h"
#include "panels/music/MusicChoice.h"
#include "panels/music/MusicMix.h"
#include "panels/music/MusicScrubber.h"
#include "shell/kit/KitButton.h"
#include "shell/kit/MusicWaveform.h"
#include "shell/kit/Popover.h"
#include "shell/kit/RefreshHub.h"
#include "shell/kit/Slider.h"
#include "support/ModelSeam.h"
#include "support/RecordingDesktop.h"
#include "support/TempDir.h"
#include "support/WidgetQueries.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoro/QCoroTimer>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;

namespace {

// A widget that does not exist counts as not shown, the same as a hidden one. Visibility is asked
// relative to root, so it does not depend on root itself being on screen.
bool shown(QWidget& root, const QString& name)
{
    QWidget* found = named<QWidget>(root, name);
    return found && found->isVisibleTo(&root);
}

// Matches the whole text and gives null when there is no such entry, which the choice test uses to
// prove that "Custom" is absent.
QAction* item(QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// The panel on a real model with a key and a script of two 2.5-second scenes, and a 4-second tone to import.
struct Music : ::testing::Test {
    ModelFixture fixture{true, speechWithKey()};
    VudovaModel& model = *fixture;
    RefreshHub hub;
    RecordingDesktop desktop;
    TempDir folder;
    QString tone;

    Music()
    {
        hub.follow(model);
        seam(model).setScript(narratedScript({QStringLiteral("Hello."), QStringLiteral("Welcome.")}));
        // The file's base name matters as well as its sound: the panel shows the track as "tone".
        tone = folder.write(
            QStringLiteral("tone.wav"), QByteArray::fromStdString(wavFile(sineTone(4.0, 44100, 2), 44100)));
    }

    // Skips the chooser and waits until the import has ended with a track present, so a test can
    // assert the result before it relies on the music.
    bool imported()
    {
        model.importMusic(QUrl::fromLocalFile(tone));
        return eventually([this] { return !model.musicBusy() && model.music(); });
    }
};

} // namespace

TEST_F(Music, ImportGoesThroughTheFileChooserAndShowsTheMix)
{
    MusicPanel panel(model, hub, &desktop);
    panel.show();
    settle();
    EXPECT_TRUE(model.hasVoiceKey()) << "showing the panel looks the key up";
    EXPECT_FALSE(panel.mix().isVisibleTo(&panel));

    // A cancelled chooser imports nothing, and playback stays paused.
    model.play();
    // No answer is queued for the dialog, which makes this click a cancelled choice; queuing the
    // path further down makes the same click an import.
    QTest::mouseClick(named<KitButton>(panel, "Import music from a file"), Qt::LeftButton);
    settle();
    EXPECT_FALSE(model.isPlaying());
    ASSERT_EQ(fixture.dialogs->asked.size(), 1u);
    EXPECT_EQ(fixture.dialogs->asked[0].title, "Choose MP3, M4A, WAV, AAC, AIFF or CAF audio up to 10 minutes.");
    EXPECT_TRUE(fixture.dialogs->asked[0].filters.front().contains("*.wav"));
    EXPECT_FALSE(model.musicOperation());

    fixture.dialogs->answers.push_back(tone);
    QTest::mouseClick(named<KitButton>(panel, "Import music from a file"), Qt::LeftButton);
    ASSERT_TRUE(eventually([this] { return model.music().has_value() && !model.musicBusy(); }));
    settle();
    EXPECT_EQ(model.undoName(), "Add Music");
    EXPECT_TRUE(panel.mix().isVisibleTo(&panel));
    EXPECT_TRUE(labelTexts(panel).contains("tone"));
    EXPECT_TRUE(labelTexts(panel).contains(QString::fromUtf8("00:04.0 · Loops with a crossfade")))
        << "4 s in a 5 s video";
    EXPECT_TRUE(shown(panel, "Generate replacement"));
    // The levels can arrive after the import has ended, so the test waits for them before
    // counting.
    ASSERT_TRUE(eventually([&panel] { return !panel.mix().scrubber().waveform().levels().empty(); }));
    EXPECT_EQ(panel.mix().scrubber().waveform().levels().size(), 512u);
}

TEST_F(Music, TheMixControlsAreModelCallsWithTheirUndoNames)
{
    ASSERT_TRUE(imported());
    MusicPanel panel(model, hub, &desktop);
    panel.resize(MusicPanel::width, 700);
    panel.show();
    settle();
    MusicMix& mix = panel.mix();

    QTest::mouseClick(named<KitButton>(mix, "Mute music"), Qt::LeftButton);
    settle();
    EXPECT_FALSE(model.music()->info.enabled);
    EXPECT_EQ(model.undoName(), "Toggle Music");
    EXPECT_TRUE(named<KitButton>(mix, "Unmute music"));
    EXPECT_FALSE(mix.findChild<Slider*>()->isEnabled()) << "a muted track's level is not set";
    EXPECT_DOUBLE_EQ(mix.scrubber().waveform().opacity(), 0.35);

    // Ducking is still switched on a muted track; the box shows the model's flag.
    auto* duck = named<QCheckBox>(mix, "Lower music during speech");
    ASSERT_TRUE(duck->isEnabled());
    // A check box reacts only within its click area, which can be narrower than the widget, so the
    // click goes near the left edge rather than the centre.
    QTest::mouseClick(duck, Qt::LeftButton, {}, QPoint(6, duck->height() / 2));
    settle();
    EXPECT_FALSE(model.music()->info.duck);
    EXPECT_FALSE(duck->isChecked());
    EXPECT_EQ(model.undoName(), "Lower Music Under Speech");

    QTest::mouseClick(named<KitButton>(mix, "Unmute music"), Qt::LeftButton);
    // The slider counts in thousandths: 350 becomes a volume of 0.35 and the label 35%.
    mix.findChild<Slider*>()->setValue(350);
    settle();
    EXPECT_DOUBLE_EQ(model.music()->info.volume, 0.35);
    EXPECT_EQ(model.undoName(), "Music Volume");
    EXPECT_TRUE(
        labelTexts(mix).contains(QLocale().language() == QLocale::German ? QString::fromUtf8("35\u00A0%") : "35%"));

    // A click on the waveform pauses and seeks; one past the right edge stops at the end.
    QTest::mouseClick(named<KitButton>(mix, "Play mix"), Qt::LeftButton);
    EXPECT_TRUE(model.isPlaying());
    settle();
    EXPECT_TRUE(named<KitButton>(mix, "Pause mix"));
    MusicScrubber& scrubber = mix.scrubber();
    QTest::mouseClick(&scrubber, Qt::LeftButton, {}, QPoint(scrubber.width() / 2, 10));
    EXPECT_FALSE(model.isPlaying());
    // Half the width of a 5 s video is 2.5 s; the tolerance, 5 s divided by the width, is the time
    // one pixel covers.
    EXPECT_NEAR(model.playhead(), 2.5, 5.0 / scrubber.width());
    EXPECT_NEAR(scrubber.playheadX(), scrubber.width() / 2.0, 1);
    QTest::mousePress(&scrubber, Qt::LeftButton, {}, QPoint(10, 10));
    // A move changes no button, so the first button argument is NoButton, while LeftButton among
    // the held ones makes it a drag. The point lies 40 pixels past the right edge, and the
    // playhead must stop at the duration.
    QMouseEvent drag(QEvent::MouseMove, QPointF(scrubber.width() + 40, 10), scrubber.mapToGlobal(QPointF(0, 0)),
        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&scrubber, &drag);
    QTest::mouseRelease(&scrubber, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(model.playhead(), model.duration());

    QTest::mouseClick(named<KitButton>(mix, "Remove music"), Qt::LeftButton);
    settle();
    EXPECT_FALSE(model.music());
    EXPECT_EQ(model.undoName(), "Remove Music");
    EXPECT_FALSE(mix.isVisibleTo(&panel));

    // A locked document disables the import and the mix.
    ASSERT_TRUE(imported());
    settle();
    seam(model).setFileStatus(QStringLiteral("Saving"));
    ASSERT_TRUE(model.scriptLocked());
    settle();
    EXPECT_FALSE(named<KitButton>(panel, "Import music from a file")->isEnabled());
    EXPECT_FALSE(mix.isEnabled());
    EXPECT_FALSE(named<KitButton>(panel, "Generate replacement")->isEnabled());
}

TEST_F(Music, TheComposerFollowsTheStyleTheKeyAndTheRunningWork)
{
    MusicPanel panel(model, hub, &desktop);
    panel.resize(MusicPanel::width, 700);
    panel.show();
    settle();
    EXPECT_TRUE(shown(panel, "Generate music"));
    EXPECT_TRUE(labelTexts(panel).contains("About 5 seconds of instrumental music. Uses your ElevenLabs credits."));
    EXPECT_FALSE(panel.description().isVisibleTo(&panel));

    // A new style clears the error; "Custom" puts the focus into the description at once.
    seam(model).setMusicIssue(QStringLiteral("Describe the sound you want or choose a style."));
    settle();
    EXPECT_TRUE(labelTexts(panel).contains("Describe the sound you want or choose a style."));
    KitButton* style = named<KitButton>(panel, "Music style");
    ASSERT_TRUE(style && style->menu());
    EXPECT_EQ(style->accessibleDescription(), "Soft pulse");
    // QApplication::focusWidget() reports a widget of the active window, so without this the focus
    // check below could find none.
    panel.window()->activateWindow();
    item(*style->menu(), "Custom")->trigger();
    settle();
    EXPECT_EQ(model.musicBrief().mood, MusicMood::custom);
    EXPECT_FALSE(model.musicIssue());
    EXPECT_TRUE(panel.description().isVisibleTo(&panel));
    EXPECT_EQ(QApplication::focusWidget(), &panel.description().editor());
    EXPECT_FALSE(named<KitButton>(panel, "Generate music")->isEnabled()) << "a blank description composes nothing";
    QTest::keyClicks(&panel.description().editor(), "   ");
    settle();
    EXPECT_FALSE(named<KitButton>(panel, "Generate music")->isEnabled());
    // The three blanks are still there, so 603 characters meet the limit of 500; the field and the
    // brief must both end up with the cut length.
    panel.description().editor().insertPlainText(QString(600, u'x'));
    settle();
    EXPECT_EQ(model.musicBrief().description.size(), 500);
    EXPECT_EQ(panel.description().text().size(), 500);
    EXPECT_TRUE(named<KitButton>(panel, "Generate music")->isEnabled());

    // Composing disables the style and the description and shows the progress row; closing goes on composing.
    model.startMusicTask(MusicOperation::composing, false, [](std::stop_token token) -> QCoro::Task<MusicTrack> {
        while (!token.stop_requested())
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        throw Cancelled();
    });
    settle();
    EXPECT_TRUE(labelTexts(panel).contains(QString::fromUtf8("Composing music…")));
    EXPECT_FALSE(style->isEnabled());
    EXPECT_FALSE(panel.description().isEnabled());
    EXPECT_FALSE(shown(panel, "Generate music"));
    QTest::mouseClick(named<KitButton>(panel, "Close music"), Qt::LeftButton);
    EXPECT_FALSE(model.showMusic());
    EXPECT_TRUE(model.musicOperation());
    // Closing cleared showMusic, but the panel widget still exists with its progress row, so Stop
    // can be clicked afterwards.
    QTest::mouseClick(named<KitButton>(panel, "Stop"), Qt::LeftButton);
    ASSERT_TRUE(eventually([this] { return !model.musicOperation(); }));
    EXPECT_FALSE(model.musicIssue()) << "a stopped task shows no error";

    // Without a key the composer offers the key prompt, 336 points wide.
    model.setHasVoiceKey(false);
    settle();
    EXPECT_TRUE(
        labelTexts(panel).contains("Use your own key to generate an instrumental, or import a local track for free."));
    QTest::mouseClick(named<KitButton>(panel, "Connect ElevenLabs"), Qt::LeftButton);
    ASSERT_TRUE(panel.keyPrompt());
    auto* prompt = panel.keyPrompt()->findChild<ConnectMusic*>();
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->geometry().width(), ConnectMusic::width);
    EXPECT_TRUE(labelTexts(*prompt).contains(
        QString::fromUtf8("Use a key with Music access. Voice and music share this key in this computer’s keyring.")));
    QTest::mouseClick(named<KitButton>(*prompt, "Get an ElevenLabs API key"), Qt::LeftButton);
    ASSERT_EQ(desktop.opened.size(), 1u);
    EXPECT_EQ(desktop.opened[0].path(), "/app/settings/api-keys");
}

TEST_F(Music, TheChoiceWritesOnlyItsCallersBrief)
{
    // brief and writes come before the choice because its two callbacks hold them by reference:
    // one reads the caller's brief, the other replaces it and counts the write.
    std::optional<MusicBrief> brief = MusicBrief{MusicMood::custom, QStringLiteral("  ") + QString(60, u'z'), {}};
    int writes = 0;
    model.setHasVoiceKey(false);
    MusicChoice choice(model,
        {[&] { return brief; },
            [&](std::optional<MusicBrief> b) {
                brief = std::move(b);
                ++writes;
            }},
        &desktop);
    choice.show();
    settle();
    // Without a key: "Off" and the key prompt, whatever the brief holds.
    EXPECT_TRUE(choice.connectButton().isVisibleTo(&choice));
    EXPECT_FALSE(choice.menuButton().isVisibleTo(&choice));
    EXPECT_TRUE(labelTexts(choice).contains("Off"));
    // "Off" is part of the button: a press on it opens the key prompt.
    QLabel* off = nullptr;
    for (QLabel* label : choice.connectButton().findChildren<QLabel*>())
        if (label->text() == "Off")
            off = label;
    ASSERT_NE(off, nullptr);
    // The click goes to the window so that Qt finds the widget under the point as it does for a
    // real press. Sent straight to the label, it would skip that search and prove less about the
    // button's surface.
    QTest::mouseClick(choice.windowHandle(), Qt::LeftButton, {}, off->mapTo(&choice, off->rect().center()));
    ASSERT_TRUE(choice.keyPrompt());
    EXPECT_TRUE(choice.keyPrompt()->findChild<ConnectMusic*>());
    EXPECT_EQ(writes, 0);

    // A key turns the button into the menu at once, showing the brief held all along.
    model.setHasVoiceKey(true);
    settle();
    EXPECT_TRUE(choice.menuButton().isVisibleTo(&choice));
    EXPECT_FALSE(choice.connectButton().isVisibleTo(&choice));
    // The stored text is two blanks and 60 letters; the button drops the blanks first and then
    // keeps 52 characters.
    EXPECT_EQ(choice.menuButton().text(), QString(52, u'z'));
    EXPECT_EQ(choice.menuButton().accessibleDescription(), choice.menuButton().text());
    for (QAction* action : choice.menu().actions())
        EXPECT_FALSE(action->isChecked()) << action->text().toStdString() << ": a custom brief checks nothing";

    item(choice.menu(), "Warm piano")->trigger();
    EXPECT_EQ(brief, (MusicBrief{MusicMood::keys, QString(), std::nullopt}));
    EXPECT_EQ(choice.menuButton().text(), "Warm piano");
    EXPECT_TRUE(item(choice.menu(), "Warm piano")->isChecked());
    // Changes the brief behind the choice's back. Triggering the checked style again must still
    // write, which the cleared description shows.
    brief->description = QStringLiteral("kept?");
    item(choice.menu(), "Warm piano")->trigger();
    EXPECT_EQ(brief, (MusicBrief{MusicMood::keys, QString(), std::nullopt})) << "the same style is written anew";
    item(choice.menu(), "Off")->trigger();
    EXPECT_EQ(brief, std::nullopt);
    EXPECT_EQ(choice.menuButton().text(), "Off");
    EXPECT_TRUE(item(choice.menu(), "Off")->isChecked());
    // Warm piano twice and Off once; opening the key prompt and gaining a key wrote nothing.
    EXPECT_EQ(writes, 3);
    EXPECT_FALSE(item(choice.menu(), "Uses ElevenLabs credits")->isEnabled());
    EXPECT_FALSE(item(choice.menu(), "Custom")) << "the choice never offers a custom brief";
}

TEST(DescriptionFieldTest, CutsLongTextAtWholeCharacters)
{
    DescriptionField field;
    QString last;
    QObject::connect(&field, &DescriptionField::edited, [&last](const QString& text) { last = text; });
    // 499 letters, a flag of two code points and four UTF-16 units, then one letter too many.
    const QString flag = QString::fromUtf8("\U0001F1E9\U0001F1EA");
    // The text is 504 UTF-16 units long, and the result keeps 503 of them, since the limit of 500
    // counts the flag as one character: 499 letters and the flag make 500, and the y is the 501st.
    // Cutting at 500 units would split the flag.
    field.editor().insertPlainText(QString(499, u'x') + flag + QStringLiteral("y"));
    EXPECT_EQ(field.text(), QString(499, u'x') + flag);
    EXPECT_EQ(last, field.text()) << "the brief gets the cut text, the flag whole";
}
