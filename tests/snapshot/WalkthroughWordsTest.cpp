/*
 * Runs the lines that act on a recorded walkthrough: sound, music, product, source export, and
 * hiding or showing its review. The fixture installs a real movie file with an edit and waits for
 * the review to finish reading before a test goes on. Several tests first run a line without a
 * review to show that it still pauses, then repeat it with one. Lines within a test share one
 * model, so the expected values of the tables depend on the order of their rows.
 */
#include "Running.h"
#include "base/AppInfo.h"
#include "capture/WalkthroughReview.h"
#include "editor/WalkthroughTakes.h"
#include "model/SourceCapture.h"
#include "support/Eventually.h"
#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace kestrava;
using test::Lines;

namespace {

// The movie is written at this size and the edit is given the same one.
const QSizeF viewport(480, 300);

// A walkthrough take of three scenes installed with its review; `words` give it a transcribed microphone.
struct Reviewed : test::WordsFixture {
    test::TempDir folder;

    // Must return void, since ASSERT_TRUE leaves by a plain return. The page is a parameter
    // because the source line exports a take of the sample page only.
    void install(const QUrl& page, std::optional<std::vector<VoiceWord>> words)
    {
        const QString movie = test::writeTakeMovie(folder.file(QStringLiteral("take.mp4")), 6, viewport);
        WalkthroughEdit edit
            = test::takeOf(movie, 6, CaptureSource::Kind::web, AspectRatio::landscape, viewport, {2.0, 4.0});
        edit.script.url = page;
        if (words) {
            // The microphone take points at the movie file itself and has its length of 6 s, so no
            // separate sound file is needed. Without `words` the recording is given no microphone
            // here.
            MicrophoneTake take;
            take.url = QUrl::fromLocalFile(movie);
            take.duration = 6;
            take.words = *words;
            edit.recording.microphone = take;
        }
        model->installWalkthrough(edit, {}, std::nullopt);
        // The review does its reading while events run, so lines must wait until it exists and is
        // done.
        ASSERT_TRUE(test::eventually([this] { return review() && !review()->reading(); }));
    }

    // Still returns the review after closeWalk, when the model's walkthroughReview() is null.
    // Tests use it to look at a hidden review.
    std::shared_ptr<WalkthroughReview> review() const { return model->walkthroughNotes(); }
    // at(0) throws if the line prints nothing, so a missing report cannot pass unnoticed.
    QString micInfo() { return lines.run(QStringLiteral("micInfo")).at(0); }
};

} // namespace

TEST(WalkthroughWords, TheMicrophoneReportFollowsEverySoundChoice)
{
    Reviewed f;
    EXPECT_EQ(f.micInfo(),
        QStringLiteral("mic: false, original: false, sound on: true, words: 0, spoken scenes: 0, choose: false, "
                       "error: none"));
    EXPECT_NEAR(f.lines.timed(QStringLiteral("sound dub")), 0.3, 0.02) << "without a review it only pauses";

    f.install(AppInfo::sampleURL(),
        std::vector<VoiceWord>{{QStringLiteral("Open"), 0.2, 0.6}, {QStringLiteral("settings"), 2.4, 2.9}});
    // The words start at 0.2 s and 2.4 s, on either side of the 2.0 given to takeOf, and so count
    // as two spoken scenes.
    EXPECT_EQ(f.micInfo(),
        QStringLiteral("mic: true, original: true, sound on: true, words: 2, spoken scenes: 2, choose: false, "
                       "error: none"));

    // Each row starts from the state the row above left. "sound Dub" follows "sound original", so
    // a dub wish of false shows that the capital letter is not accepted. The skip choice, once
    // set, outlasts clear and remove. Clear drops the words but keeps the microphone and the
    // original sound, while remove takes those away too, which is why it comes last.
    struct Case {
        const char* line;
        bool wantsDub;
        bool skipSpeech;
        const char* report;
    } const cases[] = {
        {"sound dub", true, false,
            "mic: true, original: true, sound on: true, words: 2, spoken scenes: 2, choose: false, error: none"},
        {"sound original", false, false,
            "mic: true, original: true, sound on: true, words: 2, spoken scenes: 2, choose: false, error: none"},
        {"sound Dub", false, false,
            "mic: true, original: true, sound on: true, words: 2, spoken scenes: 2, choose: false, error: none"},
        {"sound skip", false, true,
            "mic: true, original: true, sound on: true, words: 2, spoken scenes: 2, choose: false, error: none"},
        {"sound clear", false, true,
            "mic: true, original: true, sound on: true, words: 0, spoken scenes: 0, choose: false, error: none"},
        {"sound remove", false, true,
            "mic: false, original: false, sound on: true, words: 0, spoken scenes: 0, choose: false, error: none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_NEAR(f.lines.timed(QString::fromUtf8(c.line)), 0.3, 0.02) << "every sound word pauses";
        EXPECT_EQ(f.review()->wantsDub(), c.wantsDub);
        EXPECT_EQ(f.review()->skipSpeech(), c.skipSpeech);
        EXPECT_EQ(f.micInfo(), QString::fromUtf8(c.report));
    }
}

TEST(WalkthroughWords, MusicChoiceTakesOnlyAMoodTitleAsItStands)
{
    Reviewed f;
    EXPECT_NEAR(f.lines.timed(QStringLiteral("musicChoice Ambient")), 0.35, 0.02) << "no review: only the pause";
    f.install(QUrl(QStringLiteral("https://shop.example/")), std::nullopt);
    // Titles need not match the names of the moods: "Warm piano" is keys. A title in the wrong
    // case and a missing one clear the choice, visible because each of them follows a row that set
    // a mood.
    const std::pair<const char*, std::optional<MusicMood>> cases[] = {{"musicChoice Ambient", MusicMood::ambient},
        {"musicChoice Warm piano", MusicMood::keys}, {"musicChoice ambient", std::nullopt},
        {"musicChoice Custom", MusicMood::custom}, {"musicChoice", std::nullopt}};
    for (const auto& [line, mood] : cases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(f.lines.run(QString::fromUtf8(line)), Lines{});
        if (mood)
            EXPECT_EQ(f.review()->music(), (MusicBrief{*mood, QString(), std::nullopt}));
        else
            EXPECT_EQ(f.review()->music(), std::nullopt);
    }
}

TEST(WalkthroughWords, SourceExportsOnlyTheSamplePagesTake)
{
    Reviewed other;
    other.install(QUrl(QStringLiteral("https://shop.example/")), std::nullopt);
    EXPECT_EQ(other.lines.run(QStringLiteral("source ") + other.folder.path()), Lines{});
    EXPECT_FALSE(QFile::exists(other.folder.file(QStringLiteral("Source.json"))));

    Reviewed f;
    f.install(AppInfo::sampleURL(), std::nullopt);
    const QString out = f.folder.file(QStringLiteral("sample"));
    ASSERT_TRUE(QDir().mkpath(out));
    // An old Source.json is planted to show that the export replaces it, unlike an existing movie,
    // which is kept as checked further down.
    QFile stale(out + QStringLiteral("/Source.json"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly) && stale.write("{}") == 2);
    // Closing flushes the two bytes to disk before the line runs.
    stale.close();
    EXPECT_EQ(f.lines.run(QStringLiteral("source ") + out), Lines{});

    QFile movie(out + QStringLiteral("/Source.mp4"));
    QFile taken(f->recording()->rawURL.toLocalFile());
    ASSERT_TRUE(movie.open(QIODevice::ReadOnly) && taken.open(QIODevice::ReadOnly));
    // The exported movie is a byte for byte copy of the raw recording.
    EXPECT_EQ(movie.readAll(), taken.readAll());
    QFile json(out + QStringLiteral("/Source.json"));
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    const SourceCapture capture = decodeJson<SourceCapture>(Json::parse(json.readAll().toStdString()));
    EXPECT_EQ(capture.events, f->recording()->events);
    // There is one focus entry per step, in step order, so the loop below can use one index for
    // both.
    ASSERT_EQ(capture.focus.size(), f->script().steps.size());
    // Without any region the loop would only compare empty values with empty values.
    ASSERT_FALSE(f->regions().empty()) << "the clicks of the take were zoomed";
    for (std::size_t i = 0; i < capture.focus.size(); ++i) {
        const QUuid id = f->script().steps[i].id;
        // Regions are found by the id of their step and not by position, because a step may have
        // none. Its focus entry is then empty.
        const auto region = std::find_if(
            f->regions().begin(), f->regions().end(), [&id](const ZoomRegion& zoom) { return zoom.stepID == id; });
        EXPECT_EQ(capture.focus[i], region == f->regions().end() ? std::nullopt : std::optional(region->focus));
    }

    // A movie already there is left alone.
    movie.close();
    // Four bytes that differ from the take, so a second copy over them would show in the last
    // check.
    ASSERT_TRUE(movie.open(QIODevice::WriteOnly | QIODevice::Truncate) && movie.write("kept") == 4);
    movie.close();
    EXPECT_EQ(f.lines.run(QStringLiteral("source ") + out), Lines{});
    ASSERT_TRUE(movie.open(QIODevice::ReadOnly));
    EXPECT_EQ(movie.readAll(), QByteArray("kept"));
}

TEST(WalkthroughWords, AHiddenReviewIsNoReview)
{
    Reviewed f;
    f.install(AppInfo::sampleURL(), std::vector<VoiceWord>{{QStringLiteral("Open"), 0.2, 0.6}});
    f.lines.run(QStringLiteral("closeWalk"));
    ASSERT_EQ(f->walkthroughReview(), nullptr);
    ASSERT_NE(f.review(), nullptr) << "the review is only hidden";
    // Remembered before the lines run, because the hidden review must keep whatever product it
    // already had.
    const QString product = f.review()->product();
    for (const char* line : {"product Ledgerly", "brief A tour", "sound dub", "sound skip", "musicChoice Ambient"}) {
        SCOPED_TRACE(line);
        f.lines.run(QString::fromUtf8(line));
    }
    EXPECT_EQ(f.review()->product(), product);
    EXPECT_EQ(f.review()->description(), QString());
    EXPECT_FALSE(f.review()->wantsDub());
    EXPECT_FALSE(f.review()->skipSpeech());
    EXPECT_EQ(f.review()->music(), std::nullopt);
    // The word still counts because it belongs to the recording, while the spoken scenes are
    // counted only for a review that is shown.
    EXPECT_EQ(f.micInfo(),
        QStringLiteral("mic: true, original: true, sound on: true, words: 1, spoken scenes: 0, choose: false, "
                       "error: none"))
        << "the spoken scenes of a hidden review do not count";

    f.lines.run(QStringLiteral("reviewWalk"));
    ASSERT_NE(f->walkthroughReview(), nullptr);
    // The same line that had no effect above works once the review is shown again, so hiding was
    // the reason and not the wording.
    f.lines.run(QStringLiteral("product Ledgerly"));
    EXPECT_EQ(f.review()->product(), QStringLiteral("Ledgerly"));
}
