/*
 * Checks how a MicrophoneTake is made from a sound file and how it is then cut to a scene. Files
 * written on the spot go through fromFile and the awaited recording, which either give a take or
 * throw an Issue. The later tests fill takes by hand, so text and portions can be checked with
 * plain numbers and no media. Scenes are given on the source timeline, while words and portions
 * count from the take's own start, with offset joining the two.
 */
#include "model/MicrophoneTake.h"

#include "MediaFixtures.h"
#include "platform/media/AudioFileWriter.h"
#include "platform/media/Remux.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace kestrava {
namespace {

using Issue = MicrophoneTake::Issue;

// Turns the thrown Issue into a value, with nullopt meaning the file was accepted; an exception of
// another type still fails the test.
std::optional<Issue::Case> refusal(const QString& path, double offset)
{
    try {
        MicrophoneTake::fromFile(QUrl::fromLocalFile(path), offset, std::nullopt);
    } catch (const Issue& issue) {
        return issue.kind();
    }
    return std::nullopt;
}

TEST(MicrophoneTakeTest, MadeOnlyFromSoundOfAUsableLength)
{
    test::TempDir dir;
    const QString sound = dir.file("voice.m4a");
    writeAudioFile(sound, AudioFileKind::aac, test::tone(1.0, 300));
    const MicrophoneTake take = MicrophoneTake::fromFile(QUrl::fromLocalFile(sound), 2, std::nullopt);
    EXPECT_EQ(take.offset, 2);
    EXPECT_NEAR(take.duration, 1.0, 0.001);
    EXPECT_TRUE(take.words.empty() && take.corrections.empty() && !take.media);

    // A picture track rules a file out even when it also carries good sound, as the movie remuxed
    // with the voice shows.
    const QString movie = dir.file("movie.mp4");
    test::writeIndexedMovie(movie, 30);
    const QString both = dir.file("both.mp4");
    remuxMovie(movie, sound, both);
    EXPECT_EQ(refusal(both, 0), Issue::Case::invalid);
    EXPECT_EQ(refusal(movie, 0), Issue::Case::invalid);

    // At 44100 Hz these are 2205 and 1764 samples, so the shortest accepted length lies above 0.04
    // s and at or below 0.05 s.
    const QString shortest = dir.file("short.wav");
    writeAudioFile(shortest, AudioFileKind::floatWav, test::tone(0.05, 300, 0.5f, 44100, 1));
    const QString tooShort = dir.file("tooshort.wav");
    writeAudioFile(tooShort, AudioFileKind::floatWav, test::tone(0.04, 300, 0.5f, 44100, 1));
    EXPECT_EQ(refusal(shortest, 0), std::nullopt);
    EXPECT_EQ(refusal(tooShort, 0), Issue::Case::invalid);
    for (const double offset : {0.0, 3600.0})
        EXPECT_EQ(refusal(shortest, offset), std::nullopt) << offset;
    // NaN is listed because it compares false with both limits, so a plain "below 0 or above 3600"
    // test would let it in.
    for (const double offset : {-0.5, 3600.5, std::nan("")})
        EXPECT_EQ(refusal(shortest, offset), Issue::Case::invalid) << offset;

    try {
        MicrophoneTake::fromFile(QUrl::fromLocalFile(both), 0, std::nullopt);
    } catch (const Issue& issue) {
        EXPECT_EQ(issue.sentence(), QStringLiteral("Couldn’t open the microphone recording."));
    }
    EXPECT_EQ(QCoro::waitFor(MicrophoneTake::recording(QUrl::fromLocalFile(shortest), 1, std::nullopt)).offset, 1);
}

MicrophoneTake takeWithWords()
{
    MicrophoneTake take;
    take.offset = 10;
    take.duration = 20;
    // Word middles on the source timeline: 11, 12, 13, 15, 16.
    take.words = {{"one", 0.5, 1.5}, {"two", 1.5, 2.5}, {"three", 2.5, 3.5}, {"gap", 4.5, 5.5}, {"four", 5.5, 6.5}};
    return take;
}

TEST(MicrophoneTakeTest, TextOfAScene)
{
    MicrophoneTake take = takeWithWords();
    // The scene covers source 11 to 13: the middles 11 and 12 fall inside, and 13 is already
    // outside.
    EXPECT_EQ(take.text({11, 2, 2, {}}), "one two");
    // A middle exactly on a piece's end belongs to the next piece only.
    EXPECT_EQ(take.text({10, 2, 2, {}}), "one");
    // Words in a cut-out gap are not the scene's.
    const SourceRange kept{11, 2, 2, std::vector<SourceRange::Span>{{11, 1}, {16, 1}}};
    // The spans run 11 to 12 and 16 to 17, so "two" at 12 is left out just like "three" and "gap".
    EXPECT_EQ(take.text(kept), "one four");
    EXPECT_EQ(take.text({30, 2, 2, {}}), "");

    const QUuid scene = QUuid::createUuid();
    take.corrections[scene] = "Typed by hand";
    EXPECT_EQ(take.text({11, 2, 2, {}}, scene), "Typed by hand");
    // An empty correction still counts as one: it silences the scene instead of bringing the heard
    // words back.
    take.corrections[scene] = "";
    EXPECT_EQ(take.text({11, 2, 2, {}}, scene), "");
    EXPECT_EQ(take.text({11, 2, 2, {}}, QUuid::createUuid()), "one two");
}

TEST(MicrophoneTakeTest, PortionsOfAScene)
{
    MicrophoneTake take;
    // In the first case below, source 0 to 4 meets the take from 2 to 4, which is 0 to 2 in the
    // take. Played at half speed that lasts 4 s, and it starts at 10 + 2 × 2 = 14.
    take.offset = 2;
    take.duration = 5; // source 2 to 7
    using Portion = MicrophoneTake::Portion;
    // Retimed to twice its length: portions last twice their length, placed at twice the distance.
    EXPECT_EQ(take.portions({0, 4, 8, {}}, 10), (std::vector<Portion>{{{0, 2, 4, {}}, 14}}));
    // Two kept spans: one inside the take, one overlapping its end by 0.0005 s (no portion, cursor still moves).
    const SourceRange spans{3, 2, 2, std::vector<SourceRange::Span>{{3, 1}, {6.9995, 1}}};
    EXPECT_EQ(take.portions(spans, 0), (std::vector<Portion>{{{1, 1, 1, {}}, 0}}));
    const SourceRange later{3, 2, 2, std::vector<SourceRange::Span>{{6.5, 1}, {3, 1}}};
    // Portions follow the order of the spans, not source time. The first span has sound for just
    // 0.5 s, up to the take's end at 7, yet the next portion starts at 1 because the cursor moves
    // by the whole span.
    EXPECT_EQ(take.portions(later, 0), (std::vector<Portion>{{{4.5, 0.5, 0.5, {}}, 0}, {{1, 1, 1, {}}, 1}}));
    EXPECT_TRUE(take.portions({20, 1, 1, {}}, 0).empty());
}

} // namespace
} // namespace kestrava
