/*
 * Checks that StarterMedia::load gives the unchanged sample script its ready-made recording, voice
 * clips and regions. The fixture writes a small starter folder to a temporary place and points
 * KESTRAVA_RESOURCES at it; each test then spoils one part or changes the script and looks at what
 * load still returns. A missing or unreadable source, or a script that no longer matches, yields
 * nothing, while trouble with the narration costs only voice clips. The last two tests run without
 * the fixture, against the real resources.
 */
#include "model/StarterMedia.h"

#include "model/SampleProject.h"
#include "model/SourceCapture.h"
#include "platform/media/AudioFileWriter.h"
#include "platform/media/FrameReader.h"
#include "platform/media/MediaInfo.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace kestrava;

namespace {

// A small copy of the starter folder: five narrated scenes of the sample, half a second of sound each.
class StarterMediaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to happen before a test calls load, which finds the starter folder through this
        // variable.
        qputenv("KESTRAVA_RESOURCES", dir.path().toUtf8());
        QDir(dir.path()).mkpath(QStringLiteral("Starter"));
        SourceCapture capture;
        InteractionEvent event;
        event.timestamp = 3.2;
        event.cursorPoint = QPointF(0.4, 0.6);
        event.clicked = true;
        capture.events = {event};
        // Six entries are needed: RequiredResourcesDecide shows that load refuses five. Three of
        // them hold a point, the rest are empty.
        capture.focus
            = {std::nullopt, QPointF(0.2, 0.3), QPointF(0.4, 0.5), std::nullopt, QPointF(0.6, 0.7), std::nullopt};
        writeSource(capture);
        // Plain text instead of a movie: load needs the file to be there but does not decode it.
        dir.write(QStringLiteral("Starter/Source.mp4"), "movie");
        const DemoScript sample = SampleProject::script();
        const std::vector<double> starts = sample.startTimes();
        for (int i = 0; i < 5; ++i) {
            StarterMedia::Line line;
            // Lines are timed from the start of the whole script, so 0.1 s after the scene begins
            // turns into a clip offset of 0.1.
            line.start = starts[static_cast<std::size_t>(i)] + 0.1;
            // Has to equal the narration word for word, or load drops the clip. The first five
            // steps therefore need a narration.
            line.text = *sample.steps[static_cast<std::size_t>(i)].narration;
            line.words = {VoiceWord{QStringLiteral("word"), 0.0, 0.2}};
            lines.push_back(line);
            PcmBuffer sound;
            sound.sampleRate = 44100;
            sound.channels = 1;
            // 22050 samples at 44100 per second are half a second, the clip duration expected
            // later.
            sound.samples.resize(22050);
            // A quiet sine: 0.06 radians per sample at 44100 samples per second is about 421 Hz.
            for (std::size_t n = 0; n < sound.samples.size(); ++n)
                sound.samples[n] = 0.2F * static_cast<float>(std::sin(static_cast<double>(n) * 0.06));
            // Audio files are numbered from 0, so the second scene has velmora-1.caf.
            writeAudioFile(path(StarterMedia::audioName(i)), AudioFileKind::floatCaf, sound);
        }
        writeLines(lines);
    }

    // Later tests in the same process, among them those for the shipped media, need the original
    // folder back.
    void TearDown() override { qputenv("KESTRAVA_RESOURCES", shipped); }

    QString path(const QString& name) const { return dir.file(QStringLiteral("Starter/") + name); }

    void writeSource(const SourceCapture& capture) const
    {
        dir.write(QStringLiteral("Starter/Source.json"), QByteArray::fromStdString(capture.toJson().dump()));
    }

    void writeLines(const std::vector<StarterMedia::Line>& list) const
    {
        dir.write(QStringLiteral("Starter/Narration.json"), QByteArray::fromStdString(encodeJson(list).dump()));
    }

    // Initialised while the fixture is constructed, before SetUp overwrites the variable.
    const QByteArray shipped = qgetenv("KESTRAVA_RESOURCES");
    test::TempDir dir;
    // Kept after SetUp so that tests can compare the loaded words with the ones written.
    std::vector<StarterMedia::Line> lines;
};

} // namespace

TEST_F(StarterMediaTest, SampleGetsRecordingVoiceAndRegions)
{
    const DemoScript script = SampleProject::script();
    const auto media = StarterMedia::load(script);
    ASSERT_TRUE(media);
    EXPECT_EQ(media->recording.rawURL, QUrl::fromLocalFile(path(QStringLiteral("Source.mp4"))));
    EXPECT_DOUBLE_EQ(media->recording.duration, 15);
    EXPECT_EQ(media->recording.viewport, QSizeF(1440, 810));
    ASSERT_EQ(media->recording.events.size(), 1U);
    EXPECT_TRUE(media->recording.events[0].clicked);
    EXPECT_FALSE(media->recording.media);
    EXPECT_TRUE(media->recording.slices.empty());
    EXPECT_FALSE(media->recording.microphone);

    ASSERT_EQ(media->voice.size(), 5U);
    const VoiceClip& second = media->voice.at(script.steps[1].id);
    EXPECT_EQ(second.text, *script.steps[1].narration);
    EXPECT_EQ(second.voiceID, QStringLiteral("sxx2Y0PsCvTSFNV4c0Dj"));
    EXPECT_EQ(second.modelID, QStringLiteral("eleven_multilingual_v2"));
    // The line's start minus the start of its scene; the subtraction may leave a rounding error,
    // hence the tolerance.
    EXPECT_NEAR(second.offset, 0.1, 1e-9);
    EXPECT_NEAR(second.duration, 0.5, 1e-6);
    EXPECT_EQ(second.url, QUrl::fromLocalFile(path(QStringLiteral("velmora-1.caf"))));
    EXPECT_EQ(second.words, lines[1].words);
    EXPECT_FALSE(second.media);
    EXPECT_FALSE(second.pace);
    // A clip names the step whose narration follows; the last of the five has none.
    EXPECT_EQ(second.continuation, script.steps[2].id);
    EXPECT_FALSE(media->voice.at(script.steps[4].id).continuation);

    ASSERT_EQ(media->regions.size(), 4U);
    EXPECT_EQ(media->regions[0].focus, QPointF(0.2, 0.3));
    // Three focus points were written, yet four regions come out. This one has none of the three
    // and is centred in the picture instead.
    EXPECT_EQ(media->regions[2].focus, QPointF(0.5, 0.5));
    EXPECT_EQ(media->regions[3].focus, QPointF(0.6, 0.7));
    EXPECT_EQ(media->regions[3].scale, 1.8);
}

TEST_F(StarterMediaTest, OnlyTheUnchangedSampleActionsMatch)
{
    // Caption and step duration may be edited without losing the media. An action, the aspect
    // ratio, the address or the number of steps may not, as the four cases below show.
    DemoScript edited = SampleProject::script();
    edited.steps[0].caption = QStringLiteral("Another caption");
    edited.steps[2].duration = 4;
    EXPECT_TRUE(StarterMedia::load(edited));

    DemoScript changed = SampleProject::script();
    changed.steps[1].action = StepAction::Click{QStringLiteral("Create project")};
    EXPECT_FALSE(StarterMedia::load(changed));

    DemoScript portrait = SampleProject::script();
    portrait.aspectRatio = AspectRatio::portrait;
    EXPECT_FALSE(StarterMedia::load(portrait));

    DemoScript elsewhere = SampleProject::script();
    elsewhere.url = QUrl(QStringLiteral("https://example.com"));
    EXPECT_FALSE(StarterMedia::load(elsewhere));

    DemoScript shorter = SampleProject::script();
    shorter.steps.pop_back();
    EXPECT_FALSE(StarterMedia::load(shorter));
}

TEST_F(StarterMediaTest, RewrittenNarrationLosesOnlyItsClip)
{
    DemoScript script = SampleProject::script();
    script.steps[1].narration = QStringLiteral("Begin with a fresh project,");
    const auto media = StarterMedia::load(script);
    ASSERT_TRUE(media);
    EXPECT_EQ(media->voice.size(), 4U);
    EXPECT_FALSE(media->voice.contains(script.steps[1].id));
    // The scene before still names the rewritten step as its continuation, although that step no
    // longer has a clip.
    EXPECT_EQ(media->voice.at(script.steps[0].id).continuation, script.steps[1].id);
}

TEST_F(StarterMediaTest, MissingOrBrokenNarrationKeepsTheRecording)
{
    QFile::remove(path(QStringLiteral("Narration.json")));
    auto media = StarterMedia::load(SampleProject::script());
    ASSERT_TRUE(media);
    EXPECT_TRUE(media->voice.empty());
    EXPECT_EQ(media->regions.size(), 4U);

    // Well-formed JSON, but the line lacks the words that the fixture's lines carry.
    dir.write(QStringLiteral("Starter/Narration.json"), R"([{"start":0,"text":"x"}])");
    media = StarterMedia::load(SampleProject::script());
    ASSERT_TRUE(media);
    EXPECT_TRUE(media->voice.empty());
}

TEST_F(StarterMediaTest, UnreadableAudioLeavesThatSceneSilent)
{
    // One file that cannot be decoded and one that is missing: both cost just their own scene,
    // leaving three of five clips.
    dir.write(QStringLiteral("Starter/velmora-2.caf"), "not sound");
    QFile::remove(path(QStringLiteral("velmora-3.caf")));
    const DemoScript script = SampleProject::script();
    const auto media = StarterMedia::load(script);
    ASSERT_TRUE(media);
    EXPECT_EQ(media->voice.size(), 3U);
    EXPECT_FALSE(media->voice.contains(script.steps[2].id));
    EXPECT_FALSE(media->voice.contains(script.steps[3].id));
}

TEST_F(StarterMediaTest, RequiredResourcesDecide)
{
    SourceCapture shortFocus;
    shortFocus.focus.resize(5);
    writeSource(shortFocus);
    EXPECT_FALSE(StarterMedia::load(SampleProject::script()));

    dir.write(QStringLiteral("Starter/Source.json"), "{");
    EXPECT_FALSE(StarterMedia::load(SampleProject::script()));

    // Puts a valid source back first, so that the later failure is due to the missing movie alone.
    // Six empty focus entries are enough for load to succeed.
    SourceCapture fitting;
    fitting.focus.resize(6);
    writeSource(fitting);
    EXPECT_TRUE(StarterMedia::load(SampleProject::script()));
    QFile::remove(path(QStringLiteral("Source.mp4")));
    EXPECT_FALSE(StarterMedia::load(SampleProject::script()));

    qputenv("KESTRAVA_RESOURCES", dir.file(QStringLiteral("nowhere")).toUtf8());
    EXPECT_FALSE(StarterMedia::load(SampleProject::script()));
}

TEST(ShippedStarterMedia, FitsTheSample)
{
    const DemoScript script = SampleProject::script();
    const auto media = StarterMedia::load(script);
    ASSERT_TRUE(media) << "Resources/Starter is incomplete";
    const MediaInfo movie = probeMedia(media->recording.rawURL.toLocalFile());
    ASSERT_TRUE(movie.video);
    // The recording has to last for the whole script, or the end of the sample would have no
    // picture; the small slack absorbs rounding.
    EXPECT_GE(movie.video->duration, script.totalDuration() - 1e-6);
    EXPECT_FALSE(media->recording.events.empty());
    EXPECT_EQ(media->regions.size(), 4U);
    ASSERT_EQ(media->voice.size(), 5U);
    const std::vector<double> starts = script.startTimes();
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const VoiceClip& clip = media->voice.at(script.steps[i].id);
        EXPECT_GE(clip.offset, 0);
        EXPECT_GT(clip.duration, 0.5);
        EXPECT_FALSE(clip.words.empty());
        // Word times count from the start of the clip, so the last word may not end after it, give
        // or take a millisecond.
        EXPECT_LE(clip.words.back().end, clip.duration + 1e-3);
        // Lines never talk over each other.
        if (i + 1 < 5) {
            // Offsets count from the start of their own scene, so each side adds that start to
            // compare both on the script's time line.
            EXPECT_LE(starts[i] + clip.offset + clip.duration,
                media->voice.at(script.steps[i + 1].id).offset + starts[i + 1]);
        }
        EXPECT_EQ(AudioReader(clip.url.toLocalFile()).fileFormat(), (AudioFormat{44100, 1}));
    }
}

// The sample opens on the page as it stands once loaded: its first picture is the one still on screen at 1.5 s,
// not a ghost of the page's first paint or a starved picture of the encoder.
TEST(ShippedStarterMedia, OpensOnTheSettledPage)
{
    const auto media = StarterMedia::load(SampleProject::script());
    ASSERT_TRUE(media);
    // Half of the 1440 by 810 viewport in each direction, which keeps the aspect ratio and leaves
    // fewer pixels to compare.
    FrameReader reader(MediaFile{media->recording.rawURL.toLocalFile()}, QSize(720, 405));
    const std::optional<QImage> first = reader.frame(0);
    const std::optional<QImage> settled = reader.frame(1.5);
    ASSERT_TRUE(first && settled);
    ASSERT_EQ(first->size(), settled->size());
    double total = 0;
    int far = 0;
    // Rows are fetched one by one, as QImage may pad them. Reading them as QRgb relies on frames
    // with 32 bits per pixel.
    for (int y = 0; y < first->height(); ++y) {
        const QRgb* a = reinterpret_cast<const QRgb*>(first->constScanLine(y));
        const QRgb* b = reinterpret_cast<const QRgb*>(settled->constScanLine(y));
        for (int x = 0; x < first->width(); ++x) {
            // Takes the largest of the three channel differences, so a change in one colour is not
            // averaged away: (10, 10, 10) against (10, 40, 12) gives 30 and counts as far off.
            const int difference = std::max({std::abs(qRed(a[x]) - qRed(b[x])),
                std::abs(qGreen(a[x]) - qGreen(b[x])), std::abs(qBlue(a[x]) - qBlue(b[x]))});
            total += difference;
            far += difference > 24 ? 1 : 0;
        }
    }
    const double pixels = static_cast<double>(first->width()) * first->height();
    // The mean catches a faint change over the whole picture, the share below a strong one in a
    // small area. Of 720 * 405 = 291600 pixels, 2000 that differ by 100 give a mean of just 0.69
    // and pass here, but make up 0.69 percent and fail the limit of 0.5.
    EXPECT_LT(total / pixels, 2.0);
    EXPECT_LT(far / pixels, 0.005);
}
