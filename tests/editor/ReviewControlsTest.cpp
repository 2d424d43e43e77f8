#include "ModelFixture.h"
#include "WalkthroughTakes.h"
#include "support/Eventually.h"
#include "support/ModelSeam.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;

namespace {

const QSizeF viewport(480, 300);

class ReviewControls : public ::testing::Test {
protected:
    ReviewControls()
    {
        const QString movie = writeTakeMovie(dir.file(QStringLiteral("take.mp4")), 2, viewport);
        edit = takeOf(movie, 2, CaptureSource::Kind::web, AspectRatio::landscape, viewport);
    }

    TempDir dir;
    WalkthroughEdit edit;
    ModelFixture model;
};

FilmStyle styleOf(FilmTemplate film, bool enabled)
{
    FilmStyle style;
    style.filmTemplate = film;
    style.enabled = enabled;
    return style;
}

} // namespace

TEST_F(ReviewControls, APageProjectHasNoReview)
{
    model->reviewWalkthrough();
    EXPECT_FALSE(model->walkthroughNotes());
    EXPECT_FALSE(model->showsWalkthroughNotes());
}

TEST_F(ReviewControls, TheReviewTogglesAndKeepsWhatWasTyped)
{
    model->installWalkthrough(edit, {}, std::nullopt);
    const auto review = model->walkthroughNotes();
    ASSERT_TRUE(review && model->showsWalkthroughNotes());
    review->setDescription(QStringLiteral("A board for launches"));
    model->setShowMusic(true);

    model->reviewWalkthrough();
    EXPECT_FALSE(model->showsWalkthroughNotes());
    EXPECT_EQ(model->walkthroughNotes(), review);
    model->setFocusMode(true);
    model->reviewWalkthrough();
    EXPECT_TRUE(model->showsWalkthroughNotes());
    EXPECT_EQ(model->walkthroughNotes(), review);
    EXPECT_EQ(review->description(), QStringLiteral("A board for launches"));
    EXPECT_FALSE(model->focusMode());
    EXPECT_FALSE(model->showMusic());

    // Not while a walkthrough is being written.
    seam(*model).setRevisionActive(true);
    model->hideWalkthroughReview();
    EXPECT_TRUE(model->showsWalkthroughNotes());
    seam(*model).setRevisionActive(false);
    model->hideWalkthroughReview();
    EXPECT_FALSE(model->showsWalkthroughNotes());

    // Nothing while the document is held.
    seam(*model).setProgressLabel(QStringLiteral("Directing 2 scenes…"));
    model->reviewWalkthrough();
    EXPECT_FALSE(model->showsWalkthroughNotes());
}

TEST_F(ReviewControls, ARebuiltReviewStartsFromTheProject)
{
    struct Case {
        const char* name;
        std::optional<FilmStyle> style;
        bool micInUse;
        bool voiced;
        FilmChoice film;
        bool wantsDub;
    };
    FilmChoice stack;
    stack.goal = FilmGoal::walkthrough;
    stack.filmTemplate = FilmTemplate::stack;
    FilmChoice impactOff;
    impactOff.goal = templateGoal(FilmTemplate::impact);
    impactOff.filmTemplate = FilmTemplate::impact;
    impactOff.disabled = true;
    const std::vector<Case> cases{
        {"no style, no microphone", std::nullopt, false, false, stack, true},
        {"a switched-off style", styleOf(FilmTemplate::impact, false), false, false, impactOff, true},
        {"the microphone with voice lines", std::nullopt, true, true, stack, false},
        {"the microphone without voice lines", std::nullopt, true, false, stack, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelFixture fixture;
        VudovaModel& m = *fixture;
        m.setHasVoiceKey(true);
        WalkthroughEdit take = edit;
        if (c.micInUse) {
            MicrophoneTake mic;
            mic.url = QUrl::fromLocalFile(dir.file(QStringLiteral("mic.m4a")));
            mic.duration = 2;
            mic.words = {{QStringLiteral("Hello"), 0.1, 0.3}};
            take.recording.microphone = mic;
        }
        m.installWalkthrough(take, {}, std::nullopt);
        m.clearWalkthroughReview();
        m.setPrompt(QStringLiteral("Launch board"));
        m.editSettings([&](VudovaSettings& settings) { settings.film = c.style; });
        if (c.voiced) {
            DemoScript script = m.script();
            script.steps.front().narration = QStringLiteral("Hello");
            seam(m).setScript(script);
            VoiceClip clip;
            clip.text = QStringLiteral("Hello");
            seam(m).setVoice({{script.steps.front().id, clip}});
        }

        m.reviewWalkthrough();
        const auto review = m.walkthroughNotes();
        ASSERT_TRUE(review);
        EXPECT_TRUE(m.showsWalkthroughNotes());
        EXPECT_EQ(review->description(), QStringLiteral("Launch board"));
        EXPECT_EQ(review->film(), c.film);
        EXPECT_EQ(review->wantsDub(), c.wantsDub);
        EXPECT_EQ(review->cues().size(), std::min<std::size_t>(m.script().steps.size(), WalkthroughReview::maxScenes));
        EXPECT_EQ(review->hasSpeech(), c.micInUse);
    }
}

TEST_F(ReviewControls, KeepingTheTakeAppliesTheReviewsTemplateAndCloses)
{
    struct Case {
        const char* name;
        std::optional<FilmTemplate> chosen;
        bool disabled;
    };
    for (const Case& c : {Case{"a chosen template", FilmTemplate::impact, false}, Case{"no template", std::nullopt, false},
             Case{"templates off", FilmTemplate::impact, true}}) {
        SCOPED_TRACE(c.name);
        ModelFixture fixture;
        VudovaModel& m = *fixture;
        m.installWalkthrough(edit, {}, std::nullopt);
        FilmChoice film;
        film.goal = FilmGoal::walkthrough;
        film.filmTemplate = c.chosen;
        film.disabled = c.disabled;
        m.walkthroughNotes()->setFilm(film);

        m.keepWalkthroughLocal();
        EXPECT_FALSE(m.showsWalkthroughNotes());
        if (c.disabled) {
            EXPECT_FALSE(m.activeFilm());
            continue;
        }
        ASSERT_TRUE(m.activeFilm());
        EXPECT_EQ(m.activeFilm()->filmTemplate, c.chosen.value_or(film.suggestion(m.script().steps, false)));
        EXPECT_EQ(m.history().undoName(), QStringLiteral("Change Template"));
    }
}
