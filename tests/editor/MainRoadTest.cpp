#include "LiveModel.h"
#include "VoiceFixture.h"

#include "fakes/ElevenLabsFake.h"
#include "fakes/HostedServiceFake.h"
#include "model/DirectedCut.h"
#include "platform/media/AudioReader.h"
#include "platform/media/FrameReader.h"
#include "platform/media/MediaInfo.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kestrava;
using namespace kestrava::test;
using namespace Qt::StringLiterals;

namespace {

// The frames of a movie decoded one by one.
int decodedFrames(const QString& path)
{
    SequentialFrameReader frames(MediaFile{path});
    int count = 0;
    while (frames.next())
        ++count;
    return count;
}

// Root mean square of a movie's sound from `start` for `length` seconds.
double loudness(const QString& path, double start, double length)
{
    const PcmBuffer sound = decodeAudio(path, AudioFormat{44100, 1}, start, length);
    double sum = 0;
    for (float sample : sound.samples)
        sum += double(sample) * sample;
    return sound.samples.empty() ? 0 : std::sqrt(sum / double(sound.samples.size()));
}

// The hosted writer's storyboard for the product page: three scenes between an opening and a closing.
// The opening and closing are spoken as written.
const std::vector<std::string> lines{"Meet Ledgerly", "Send an invoice in one click.", "Reports arrive every Monday.",
    "Reminders go out before the due date.", "Try Ledgerly today"};

nlohmann::json productDirection()
{
    using nlohmann::json;
    return json{{"description", "Ledgerly sends, chases and reports your invoices."}, {"opening", "Meet Ledgerly"},
        {"scenes",
            json::array({{{"index", 1}, {"caption", "Invoices in one click"}, {"narration", lines[1]}},
                {{"index", 2}, {"caption", "Reports that write themselves"}, {"narration", lines[2]}},
                {{"index", 3}, {"caption", "Get paid on time"}, {"narration", lines[3]}, {"evidence", "result"}}})},
        {"closing", "Try Ledgerly today"}, {"template", "rush"}};
}

// A dolly shot for each of `count` scenes, the fourth the hero.
nlohmann::json shotsFor(int count)
{
    DirectedCut::Response response;
    for (int index = 1; index <= count; ++index) {
        ShotPlan shot;
        shot.index = index;
        shot.camera = ShotPlan::Camera::dolly;
        shot.strength = 0.6;
        shot.observation = u"The invoice desk"_s;
        response.shots.push_back(shot);
    }
    response.hero = 4;
    return nlohmann::json::parse(response.toJson().dump());
}

// Waits until a creation ends in a rendered first cut.
bool endsInAFirstCut(LiveModel& live)
{
    return live.settles(180'000) && live->recording() && live->firstCutURL();
}

// Exports the project to `path` and waits for the end.
bool exports(LiveModel& live, const QString& path)
{
    live->exportTo(QUrl::fromLocalFile(path), false);
    return eventually([&] { return live->exportState().kind != ExportState::Kind::exporting; }, 300'000)
        && live->exportState() == ExportState::done(QUrl::fromLocalFile(path));
}

} // namespace

// The product's central promise: an address becomes a written, narrated, directed, recorded and
// exported film with one call, every service reached over its public interface.
TEST(MainRoad, AnAddressBecomesANarratedDirectedFilm)
{
    HostedServiceFake hosted;
    hosted.setVideo(productDirection());
    hosted.setShots(shotsFor(5));
    ElevenLabsFake voices;
    // One paragraph for the five lines, spoken as five bursts with pauses between them.
    voices.setSpeech(ElevenLabsFake::defaultVoice,
        mp3File(burstSamples(7.5, {{0.1, 1.3}, {1.6, 2.8}, {3.1, 4.3}, {4.6, 5.8}, {6.1, 7.3}}), 44100), 7.5);
    voices.setMusic(mp3File(sineTone(12, 44100, 2), 44100), "audio/mpeg");

    LiveModel live(speechWithKey(), MusicClient::elevenLabs());
    live->setPlannerSource(PlannerSource::kestrava);
    live.account->signedIn = QString::fromLatin1(HostedServiceFake::token);
    live->setVoiceID(QString::fromLatin1(ElevenLabsFake::defaultVoice));
    live->setVoiceModel(QString::fromLatin1(speechModel));
    live->setHasVoiceKey(true);
    live->setAutoVoice(true);
    FilmChoice film;
    film.goal = FilmGoal::hype;
    film.frameProvider = PlannerSource::kestrava;
    live.makeVideo("/product", MusicBrief{MusicMood::keys, {}, std::nullopt}, film, VideoIntent::launch);
    ASSERT_TRUE(endsInAFirstCut(live)) << live->planState().message.toStdString();

    EXPECT_FALSE(live->videoNotice());
    EXPECT_FALSE(live->directorIssue()) << live->directorIssue().value_or(QString()).toStdString();
    EXPECT_EQ(live->planState(), PlanState::idle());
    EXPECT_EQ(live->voiceState(), VoiceState::idle());
    const std::vector<QString> labels{
        u"Reading website…"_s, u"Writing your script…"_s, u"Recording voiceover…"_s, u"Composing music…"_s};
    ASSERT_GE(live.labels.size(), labels.size());
    EXPECT_EQ(std::vector<QString>(live.labels.begin(), live.labels.begin() + 4), labels);
    // The music was composed before the recording, for the voiced length.
    ASSERT_TRUE(live->music());
    EXPECT_FALSE(live->musicIssue());
    EXPECT_EQ(voices.requests("POST", "/v1/music").size(), 1u);

    // The storyboard's steps, each with its voice clip, and the directed shots in the camera style.
    const DemoScript script = live->script();
    std::vector<QString> captions;
    for (const DemoStep& step : script.steps)
        captions.push_back(step.caption.value_or(QString()));
    EXPECT_EQ(captions, (std::vector<QString>{u"Meet Ledgerly"_s, u"Invoices in one click"_s,
                            u"Reports that write themselves"_s, u"Get paid on time"_s, u"Try Ledgerly today"_s}));
    EXPECT_EQ(live->prompt(), u"Ledgerly sends, chases and reports your invoices."_s);
    ASSERT_EQ(live->voice().size(), script.steps.size());
    for (const DemoStep& step : script.steps)
        EXPECT_TRUE(live->voice().count(step.id)) << step.caption.value_or(QString()).toStdString();
    ASSERT_TRUE(live->settings().film);
    EXPECT_EQ(live->settings().film->filmTemplate, FilmTemplate::rush);
    EXPECT_EQ(live->settings().film->suggested, FilmTemplate::rush);
    EXPECT_EQ(live->settings().film->hero, script.steps[3].id);
    ASSERT_TRUE(live->settings().film->direction);
    EXPECT_EQ(live->settings().film->direction->shots.size(), script.steps.size());
    ASSERT_EQ(live->history().undoName(), u"Create Video"_s);

    // Every request at the services, with its path and body.
    const auto written = hosted.requests("video");
    ASSERT_EQ(written.size(), 1u);
    const Json request = Json::parse(written[0].body);
    EXPECT_EQ(request["page"]["title"], "Ledgerly");
    EXPECT_EQ(request["intent"], "launch");
    EXPECT_EQ(request["captured"], false);
    EXPECT_EQ(request["visual"], true);
    const auto directed = hosted.requests("direct-shots");
    ASSERT_EQ(directed.size(), 1u);
    EXPECT_FALSE(directed[0].hasHeader("authorization"));
    EXPECT_EQ(nlohmann::json::parse(directed[0].body)["ticket"], HostedServiceFake::ticket);
    const auto spoken = voices.requests("POST", std::string("/v1/text-to-speech/") + ElevenLabsFake::defaultVoice
            + "/with-timestamps");
    ASSERT_EQ(spoken.size(), 1u);
    const std::string text = nlohmann::json::parse(spoken[0].body)["text"];
    for (const std::string& line : lines)
        EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_EQ(hosted.server().requests().size(), 2u);

    // The first cut and the export, read back: size, rate, length and the first line's voice.
    const double firstLine = live->voiceCues().front().start;
    const QString cut = live->firstCutURL()->toLocalFile();
    const MediaInfo first = probeMedia(cut);
    ASSERT_TRUE(first.video && first.audio);
    EXPECT_EQ(first.video->size, QSize(1920, 1080));
    EXPECT_NEAR(first.video->frameRate, 30, 0.01);
    EXPECT_NEAR(first.video->duration, script.totalDuration(), 0.1);
    EXPECT_GT(loudness(cut, firstLine + 0.2, 0.6), 0.02);

    // Rendered anew at the project's own output settings.
    live->setExportSettings({ExportSettings::Preset::custom, ExportSettings::Format::mp4, 720, 30});
    TempDir out;
    const QString movie = out.file(u"Ledgerly.mp4"_s);
    ASSERT_TRUE(exports(live, movie)) << live->exportState().message.toStdString();
    const MediaInfo exported = probeMedia(movie);
    ASSERT_TRUE(exported.video && exported.audio);
    EXPECT_EQ(exported.video->size, QSize(1280, 720));
    EXPECT_NEAR(exported.video->frameRate, 30, 0.01);
    EXPECT_NEAR(exported.video->duration, script.totalDuration(), 0.1);
    EXPECT_EQ(decodedFrames(movie), int(std::lround(script.totalDuration() * 30)));
    EXPECT_GT(loudness(movie, firstLine + 0.2, 0.6), 0.02);
}

// With the built-in writer nothing leaves the computer: the page headings become a recorded,
// exported film.
TEST(MainRoad, TheBuiltInSourceMakesAFilmWithoutAnyService)
{
    HostedServiceFake hosted;
    ElevenLabsFake voices;
    LiveModel live;
    live->setPlannerSource(PlannerSource::builtIn);
    live.makeVideo("/product");
    ASSERT_TRUE(endsInAFirstCut(live)) << live->planState().message.toStdString();

    EXPECT_EQ(live.labels, (std::vector<QString>{u"Reading website…"_s, u"Choosing sections…"_s}));
    EXPECT_FALSE(live->videoNotice());
    EXPECT_EQ(live->planState(), PlanState::idle());
    const DemoScript script = live->script();
    ASSERT_GE(script.steps.size(), 3u);
    EXPECT_EQ(script.steps.front().caption, u"Ledgerly"_s);
    EXPECT_EQ(live->mode(), EditorMode::review);
    EXPECT_TRUE(live->settings().film);
    EXPECT_TRUE(live->voice().empty());

    const QString cut = live->firstCutURL()->toLocalFile();
    const MediaInfo first = probeMedia(cut);
    ASSERT_TRUE(first.video);
    EXPECT_EQ(first.video->size, QSize(1920, 1080));
    EXPECT_NEAR(first.video->frameRate, 30, 0.01);
    EXPECT_NEAR(first.video->duration, script.totalDuration(), 0.1);

    live->setExportSettings({ExportSettings::Preset::custom, ExportSettings::Format::mp4, 540, 24});
    TempDir out;
    const QString film = out.file(u"Ledgerly.mp4"_s);
    ASSERT_TRUE(exports(live, film)) << live->exportState().message.toStdString();
    const MediaInfo exported = probeMedia(film);
    ASSERT_TRUE(exported.video);
    EXPECT_EQ(exported.video->size, QSize(960, 540));
    EXPECT_NEAR(exported.video->frameRate, 24, 0.01);
    EXPECT_NEAR(exported.video->duration, script.totalDuration(), 0.1);
    EXPECT_EQ(decodedFrames(film), int(std::lround(script.totalDuration() * 24)));

    EXPECT_TRUE(hosted.server().requests().empty());
    EXPECT_TRUE(voices.server().requests().empty());
}
