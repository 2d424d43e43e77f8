#include "MediaFixtures.h"
#include "platform/media/AudioFileWriter.h"
#include "platform/media/AudioReader.h"
#include "platform/media/FrameReader.h"
#include "platform/media/MediaError.h"
#include "platform/media/MediaInfo.h"
#include "platform/media/Remux.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace kestrava {
namespace {

MediaError::Kind failureOf(const QString& path)
{
    try {
        probeMedia(path);
    } catch (const MediaError& error) {
        return error.kind();
    }
    ADD_FAILURE() << "opened " << path.toStdString();
    return MediaError::Kind::badInput;
}

TEST(FilesTest, UntrustedInputsOpenOnlyThemselves)
{
    test::TempDir dir;
    const QString movie = dir.file("movie.mp4");
    test::writeIndexedMovie(movie, 3);
    QFile::copy(movie, dir.file("movie.txt"));
    QFile::copy(movie, dir.file("noextension"));
    EXPECT_EQ(failureOf(dir.file("movie.txt")), MediaError::Kind::unsupported);
    EXPECT_EQ(failureOf(dir.file("noextension")), MediaError::Kind::unsupported);
    EXPECT_EQ(failureOf(dir.write("list.m3u8", "#EXTM3U\n#EXTINF:1,\nmovie.mp4\n")), MediaError::Kind::unsupported);
    // Playlists and concat scripts dressed as movies are not followed.
    const QString playlist = dir.write("playlist.mp4", "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\nmovie.mp4\n");
    EXPECT_NE(failureOf(playlist), MediaError::Kind::badInput);
    const QString concat = dir.write("concat.mov", "ffconcat version 1.0\nfile movie.mp4\n");
    EXPECT_NE(failureOf(concat), MediaError::Kind::badInput);
    EXPECT_EQ(failureOf(dir.file("absent.mp4")), MediaError::Kind::unreadable);
    EXPECT_THROW(FrameReader(MediaFile{dir.file("absent.mp4")}), MediaError);
    // A file whose name holds a protocol prefix is still a plain file.
    const QString odd = dir.file("http:example.mp4");
    QFile::copy(movie, odd);
    EXPECT_EQ(probeMedia(odd).video->frameCount, 3);
}

TEST(FilesTest, DamagedFilesFailCleanly)
{
    test::TempDir dir;
    const QString movie = dir.file("movie.mp4");
    test::writeIndexedMovie(movie, 60);
    const QString sound = dir.file("sound.m4a");
    writeAudioFile(sound, AudioFileKind::aac, test::tone(1, 440));
    QFile source(movie);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    QFile audio(sound);
    ASSERT_TRUE(audio.open(QIODevice::ReadOnly));
    const QByteArray audioBytes = audio.readAll();

    QByteArray noise(4096, 0);
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 7919 + 13) % 251);
    const QByteArray flipped = [&] {
        QByteArray copy = bytes;
        for (qsizetype i = copy.size() / 2; i < copy.size(); i += 97)
            copy[i] = static_cast<char>(~copy[i]);
        return copy;
    }();
    const std::pair<const char*, QByteArray> cases[] = {
        {"half.mp4", bytes.left(bytes.size() / 2)},
        {"head.mp4", bytes.left(200)},
        {"flipped.mp4", flipped},
        {"noise.mp4", noise},
        {"noise.wav", noise},
        {"noise.caf", noise},
        {"noise.mp3", noise},
        {"half.m4a", audioBytes.left(audioBytes.size() / 2)},
    };
    for (const auto& [name, content] : cases) {
        const QString path = dir.write(name, content);
        // Either a clear MediaError or whatever frames and samples survive; never a crash or a hang.
        try {
            FrameReader reader(MediaFile{path});
            for (const double time : {0.0, 1.0, 1.9})
                reader.frame(time);
            SequentialFrameReader sequence(MediaFile{path});
            while (sequence.next()) { }
        } catch (const MediaError&) {
        }
        try {
            decodeAudio(path, {44100, 2});
        } catch (const MediaError&) {
        }
    }
}

TEST(FilesTest, CutMovieEndsExactlyAtTheCut)
{
    test::TempDir dir;
    const QString movie = dir.file("movie.mp4");
    test::writeIndexedMovie(movie, 60, 30);
    const struct {
        double end;
        int64_t frames;
    } cases[] = {{1.5, 45}, {1.51, 46}, {5.0, 60}, {0.01, 1}};
    for (const auto& c : cases) {
        const QString cut = dir.file(QStringLiteral("cut-%1.mp4").arg(c.end));
        cutMovie(movie, c.end, cut);
        const MediaInfo info = probeMedia(cut);
        EXPECT_EQ(info.video->frameCount, c.frames) << c.end;
        EXPECT_NEAR(info.video->duration, c.end, 1.0 / 600) << c.end;
        SequentialFrameReader frames(MediaFile{cut});
        int64_t index = 0;
        while (const auto frame = frames.next())
            EXPECT_EQ(test::pictureIndex(frame->image), index++) << c.end;
    }
    try {
        cutMovie(movie, 0, dir.file("nothing.mp4"));
        ADD_FAILURE() << "cut before the first picture";
    } catch (const MediaError& error) {
        EXPECT_EQ(error.kind(), MediaError::Kind::badInput);
    }
    EXPECT_FALSE(QFile::exists(dir.file("nothing.mp4")));
}

TEST(FilesTest, SoundOnlyFileHasNoVideo)
{
    test::TempDir dir;
    const QString sound = dir.file("sound.m4a");
    writeAudioFile(sound, AudioFileKind::aac, test::tone(0.5, 440));
    try {
        FrameReader reader(MediaFile{sound});
        ADD_FAILURE() << "read pictures from a sound file";
    } catch (const MediaError& error) {
        EXPECT_EQ(error.kind(), MediaError::Kind::noVideo);
        EXPECT_STREQ(error.what(), "The media file has no video.");
    }
}

TEST(FilesTest, RemuxJoinsPictureAndSoundWithTheIndexFirst)
{
    test::TempDir dir;
    const QString picture = dir.file("picture.mp4");
    test::writeIndexedMovie(picture, 60, 30); // 2 s
    const QString longSound = dir.file("long.m4a");
    writeAudioFile(longSound, AudioFileKind::aac, test::tone(3.0, 440));
    const QString shortSound = dir.file("short.m4a");
    writeAudioFile(shortSound, AudioFileKind::aac, test::tone(1.0, 440));

    const QString cut = dir.file("cut.mp4");
    remuxMovie(picture, longSound, cut);
    MediaInfo info = probeMedia(cut);
    ASSERT_TRUE(info.video && info.audio);
    EXPECT_EQ(info.video->frameCount, 60);
    EXPECT_NEAR(info.audio->duration, 2.0, 0.03);

    const QString early = dir.file("early.mp4");
    remuxMovie(picture, shortSound, early);
    info = probeMedia(early);
    EXPECT_EQ(info.video->frameCount, 60);
    EXPECT_NEAR(info.audio->duration, 1.0, 0.03);

    QFile file(early);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_LT(bytes.indexOf("moov"), bytes.indexOf("mdat"));

    EXPECT_EQ(test::pictureIndex(*FrameReader(MediaFile{early}).frame(1.5)), 45);

    try {
        remuxMovie(picture, picture, dir.file("nosound.mp4"));
        ADD_FAILURE() << "joined a picture without sound";
    } catch (const MediaError& error) {
        EXPECT_EQ(error.kind(), MediaError::Kind::noAudio);
    }
    EXPECT_FALSE(QFile::exists(dir.file("nosound.mp4")));
    const QStringList left = QDir(dir.path()).entryList({"*.partial"}, QDir::Files | QDir::Hidden);
    EXPECT_TRUE(left.isEmpty());
}

} // namespace
} // namespace kestrava
