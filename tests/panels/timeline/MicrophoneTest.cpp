#include "TrackFixture.h"
#include "panels/timeline/MicrophoneTrack.h"
#include "shell/kit/RecordingSoundMenu.h"
#include "support/Eventually.h"
#include "support/ModelSeam.h"

#include <QAbstractButton>
#include <QMessageBox>

using namespace kestrava;

namespace {

// The recorded project with a microphone take of its first 1.2 s that narrates it.
class MicrophoneTest : public test::TrackFixture {
protected:
    MicrophoneTest()
    {
        Recording take = *project->recording();
        MicrophoneTake mic;
        mic.url = QUrl::fromLocalFile(test::RecordedMedia::shared().line);
        mic.duration = 1.2;
        mic.words = {{QStringLiteral("Sign"), 0.1, 0.4}, {QStringLiteral("up"), 0.5, 0.8}};
        take.microphone = mic;
        seam(*project).setRecording(take);
        VudovaSettings settings = project->settings();
        settings.useMicrophone = true;
        project->setSettings(settings);
        settle();
    }
};

TEST_F(MicrophoneTest, TheLaneTakesTheVoiceRowWhileTheMicrophoneNarrates)
{
    ASSERT_TRUE(project->usingMic());
    MicrophoneTrack* lane = canvas().microphone();
    ASSERT_NE(lane, nullptr);
    EXPECT_EQ(canvas().lineCount(), 0u) << "no voice lines beside the microphone";
    EXPECT_EQ(lane->geometry(), QRect(12, 148, int(std::lround(scale() * project->duration())), 42));
    EXPECT_TRUE(lane->testAttribute(Qt::WA_TransparentForMouseEvents));
    ASSERT_EQ(lane->boxes().size(), 1u) << "only the first scene plays the take";
    EXPECT_DOUBLE_EQ(lane->boxes()[0].x, 0);
    EXPECT_NEAR(lane->boxes()[0].width, 1.2 * scale() - 3, 1e-9);
    EXPECT_EQ(lane->boxes()[0].text, QStringLiteral("Sign up"));
    EXPECT_TRUE(test::eventually([&] { return lane->peaks().size() == 256u; })) << "1.2 s reads the fewest bins";

    VudovaSettings settings = project->settings();
    settings.useMicrophone = false;
    project->setSettings(settings);
    settle();
    EXPECT_EQ(canvas().microphone(), nullptr);
    EXPECT_EQ(canvas().lineCount(), 2u);
}

TEST_F(MicrophoneTest, TheSoundMenuOffersWhatFitsAndAsksBeforeRemoving)
{
    RecordingSoundMenu menu(*project, hub, &window);
    menu.show();
    settle();
    EXPECT_EQ(menu.text(), QStringLiteral("Original mic"));
    const QStringList mic = menu.items();
    EXPECT_TRUE(mic.contains(QStringLiteral("AI voice"))) << "the project has voice clips";
    EXPECT_TRUE(mic.contains(QStringLiteral("Tighten mic pauses")));
    EXPECT_EQ(mic.last(), QStringLiteral("Remove mic recording…"));
    EXPECT_TRUE(mic.contains(QStringLiteral("Mute track")));

    project->chooseMicrophone(false);
    settle();
    EXPECT_EQ(menu.text(), QStringLiteral("AI voice"));
    const QStringList voice = menu.items();
    EXPECT_FALSE(voice.contains(QStringLiteral("Tighten mic pauses")));
    seam(*project).setVoice({});
    settle();
    EXPECT_FALSE(menu.items().contains(QStringLiteral("AI voice"))) << "without a clip there is no AI voice";

    menu.confirmRemoval();
    settle();
    QMessageBox* alert = menu.confirmation();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), QStringLiteral("Remove the microphone recording?"));
    for (QAbstractButton* button : alert->buttons())
        if (button->text() == QStringLiteral("Cancel"))
            button->click();
    settle();
    EXPECT_TRUE(project->recording()->microphone.has_value()) << "Cancel leaves the take";
    menu.confirmRemoval();
    settle();
    ASSERT_NE(menu.confirmation(), nullptr);
    for (QAbstractButton* button : menu.confirmation()->buttons())
        if (button->text() == QStringLiteral("Remove recording"))
            button->click();
    settle();
    EXPECT_FALSE(project->recording()->microphone.has_value());
}

} // namespace
