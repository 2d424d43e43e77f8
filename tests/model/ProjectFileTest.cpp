/*
 * Saves project documents to real files, opens them again, and checks both the bytes on disk and
 * the error that a refused document or save gives. The helpers at the top build or alter documents
 * byte by byte and turn thrown errors into values, so a test can compare an outcome instead of
 * catching it. Tests with media create a ProjectMedia first and keep it alive, because the project
 * made from it points at files in its folder. The scratch folder is shared by the whole process,
 * so a test that expects it to hold no opened copies relies on earlier projects having been
 * destroyed.
 */
#include "model/ProjectFile.h"

#include "MediaFixtures.h"
#include "ProjectFixtures.h"
#include "base/Cancelled.h"
#include "model/FileError.h"
#include "model/MusicIssue.h"
#include "model/ProjectSetup.h"
#include "model/ProjectTimeline.h"
#include "platform/media/AudioFileWriter.h"
#include "platform/media/AudioReader.h"
#include "support/AwaitResult.h"
#include "support/StepOf.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <variant>

namespace kestrava {
namespace {

using Issue = ProjectFile::Issue;
using Case = Issue::Case;

// The scratch folder of the test process goes with it.
class RemoveScratchAtEnd : public ::testing::Environment {
public:
    // GoogleTest tears environments down after the last test, so the shared folder stays in place
    // for as long as a test may still put copies there.
    void TearDown() override { Scratch::remove(); }
};
// The call has to run before the tests start, and initializing a namespace variable does that
// without a main function here. GoogleTest takes ownership of the environment, so nothing deletes
// it through this pointer.
[[maybe_unused]] const auto* removeScratchAtEnd = ::testing::AddGlobalTestEnvironment(new RemoveScratchAtEnd);

// Reads a whole file for byte comparison. A file that can't be opened marks the test as failed and
// yields an empty array, so the caller goes on and may report a second mismatch.
QByteArray contents(const QString& path)
{
    QFile file(path);
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and this function
    // has to return one.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// Overwrites a file in place, without the save path under test. A failed ASSERT leaves only this
// helper, so the calling test continues with the old contents.
void replaceContents(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Truncating matters when a shorter document follows a longer one at the same path: a leftover
    // tail would itself count as damage.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Names of the copies that opening a project made, recognised by their prefix. It sees the copies
// of the whole process, so a project still open anywhere would show up here.
QStringList openedScratchFiles()
{
    return QDir(Scratch::directory()).entryList({QStringLiteral("opened-*")}, QDir::Files);
}

// Encodes a length the way the document stores it: eight bytes, most significant first. For 300,
// which is 0x12c, the last two bytes are 01 and 2c and the six before them are zero.
QByteArray bigEndian(std::uint64_t value)
{
    QByteArray bytes(8, '\0');
    // The shift runs from 56 down to 0, so byte 0 takes the top eight bits and byte 7 the lowest.
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<char>((value >> (56 - 8 * i)) & 0xff);
    return bytes;
}

// A document made by hand: a magic line, the JSON and sections.
QByteArray document(const QByteArray& json, const std::vector<QByteArray>& sections = {}, char level = '1')
{
    // The prefix has nine characters, which puts the level digit at index 9, the newline at 10,
    // the JSON length at 11 to 18 and the JSON at 19. Tests below use these offsets directly.
    QByteArray bytes = QByteArrayLiteral("KESTRAVA-") + level + '\n' + bigEndian(json.size()) + json;
    // Lengths are taken from the content itself, so a document from this helper is well framed and
    // can only be refused for what it contains.
    for (const QByteArray& section : sections)
        bytes += bigEndian(section.size()) + section;
    return bytes;
}

using Failure = std::variant<std::monostate, Issue, MusicIssue, FileError, Cancelled>;

// Opens a document only for its error. The project that was read is a temporary and is gone before
// the function returns, so a successful read leaves no copies behind either. Exceptions of other
// types pass through and fail the test.
Failure readFailure(const QString& path)
{
    try {
        ProjectFile::readBlocking(path);
    } catch (const Issue& issue) {
        return issue;
    } catch (const MusicIssue& issue) {
        return issue;
    } catch (const FileError& error) {
        return error;
    }
    return {};
}

// Counterpart for saving, which also reports a cancelled save. The default token has no stop
// source, so a save without an explicit token can't be cancelled.
Failure writeFailure(const ProjectFile& project, const QString& path, const std::stop_token& token = {})
{
    try {
        project.writeBlocking(path, token);
    } catch (const Issue& issue) {
        return issue;
    } catch (const FileError& error) {
        return error;
    } catch (const Cancelled& cancelled) {
        return cancelled;
    }
    return {};
}

// Gives nothing both for a success and for an error of another type. Comparing the result with a
// Case therefore fails in both situations, and tests that expect another type look into the
// variant themselves.
std::optional<Case> issueOf(const Failure& failure)
{
    if (const auto* issue = std::get_if<Issue>(&failure))
        return issue->kind();
    return std::nullopt;
}

} // namespace

// Compares the text character by character, so a changed apostrophe, which is the typographic one
// here, is enough to fail.
TEST(ProjectFile, IssuesCarryTheirSentences)
{
    EXPECT_STREQ(Issue(Case::wrongVersion).what(), "Choose a Kestrava project saved with a compatible version.");
    EXPECT_STREQ(Issue(Case::invalidData).what(), "The project is incomplete or contains invalid settings.");
    EXPECT_STREQ(Issue(Case::missingMedia).what(), "The project\u2019s video or audio can\u2019t be read.");
    EXPECT_STREQ(
        Issue(Case::invalidTiming).what(), "The saved scenes don\u2019t match the recording. Try an earlier copy.");
}

TEST(ProjectFile, AProjectWithoutMediaIsTheMagicLineTheLengthAndTheJson)
{
    const test::TempDir dir;
    const QString path = dir.file(QStringLiteral("Demo.kestrava"));
    const ProjectFile project = test::webProject();
    project.writeBlocking(path);

    const QByteArray bytes = contents(path);
    // The project has no voice lines, so the list of clips is empty. The same compact dump must
    // come out here as in the writer, or the lengths below differ.
    const std::string json = ProjectFile::Timeline::of(project, {}).toJson().dump();
    // Nine characters of prefix, one digit and one newline make the 11 bytes.
    EXPECT_EQ(bytes.left(11), QByteArrayLiteral("KESTRAVA-1\n"));
    EXPECT_EQ(bytes.mid(11, 8), bigEndian(json.size()));
    // The exact sum also shows that nothing follows the JSON, so a project without media writes no
    // sections, not even empty ones.
    EXPECT_EQ(bytes.size(), static_cast<qsizetype>(11 + 8 + json.size()));

    const ProjectFile read = ProjectFile::readBlocking(path);
    EXPECT_EQ(read, project);
    EXPECT_FALSE(read.recording);
    EXPECT_TRUE(read.voice.empty());
    EXPECT_FALSE(read.music);
}

TEST(ProjectFile, EveryAddressTheSetupAcceptsSavesAndReopens)
{
    const test::TempDir dir;
    const QString path = dir.file(QStringLiteral("Address.kestrava"));
    // The samples cover a missing scheme with an escaped space, escapes in query and fragment, and
    // letters outside ASCII in host and path.
    for (const char* typed : {"example.com/docs/getting%20started", "https://example.com/search?q=a%20b#top%20part",
             "b\u00fccher.example/caf\u00e9"}) {
        ProjectSetup setup;
        setup.address = QString::fromUtf8(typed);
        const std::optional<QUrl> website = setup.website();
        // The address is dereferenced below, so the test has to stop here if the setup refuses
        // what was typed.
        ASSERT_TRUE(website) << typed;
        ProjectFile project = test::webProject();
        project.script.url = *website;
        // Each round saves over the document of the round before, so the address read back must
        // come from this save.
        ASSERT_NO_THROW(project.writeBlocking(path)) << typed;
        EXPECT_EQ(ProjectFile::readBlocking(path).script.url, *website) << typed;
    }
}

TEST(ProjectFile, AFullProjectRoundTripsByteForByteThroughScratchFiles)
{
    const test::ProjectMedia media;
    const test::TempDir dir;
    const QString first = dir.file(QStringLiteral("First.kestrava"));
    const QString second = dir.file(QStringLiteral("Second.kestrava"));
    const ProjectFile original = test::fullProject(media);

    // The lambda captures by reference, which holds only because waitFor() blocks until the
    // coroutine has ended. Errors are caught inside, so that their text is reported and the caller
    // just sees an empty optional.
    const auto roundTrip = [&]() -> QCoro::Task<std::optional<ProjectFile>> {
        try {
            co_await original.write(first);
            ProjectFile opened = co_await ProjectFile::read(first);
            // The second save reads its media from the scratch copies and not from the original
            // files, so equal documents show that opening changed neither the media nor the
            // timeline.
            co_await opened.write(second);
            co_return opened;
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
        co_return std::nullopt;
    };
    std::optional<ProjectFile> opened = QCoro::waitFor(roundTrip());
    // Everything below dereferences the project, so a failed round trip has to end the test here.
    ASSERT_TRUE(opened);
    // Music, a decoded voice line and kept spans are all in this project, and each of them calls
    // for the second level.
    EXPECT_EQ(contents(first).left(11), QByteArrayLiteral("KESTRAVA-2\n"));
    EXPECT_EQ(contents(second), contents(first));

    // Every medium is a new scratch file with the bytes of its source.
    const Recording& recording = *opened->recording;
    const VoiceClip& clip = opened->voice.at(original.script.steps[0].id);
    // Pairs every copy with the file it came from. The paths are stored as strings of their own
    // because they are needed again after the project is gone.
    const std::vector<std::pair<QString, QString>> copies{
        {recording.rawURL.toLocalFile(), media.movie},
        {recording.microphone->url.toLocalFile(), media.microphone},
        {clip.url.toLocalFile(), media.line},
        {opened->music->url.toLocalFile(), media.music},
    };
    for (const auto& [copy, source] : copies) {
        EXPECT_EQ(QFileInfo(copy).absolutePath(), Scratch::directory());
        EXPECT_TRUE(QFileInfo(copy).fileName().startsWith(QStringLiteral("opened-")));
        // The suffix has to survive, since a copy in the scratch folder otherwise carries a new
        // name.
        EXPECT_EQ(QFileInfo(copy).suffix(), QFileInfo(source).suffix());
        EXPECT_EQ(contents(copy), contents(source)) << source.toStdString();
    }
    // One member owns the file and the other addresses it. Both must name the same file, or the
    // address would outlive what it points to.
    EXPECT_EQ(recording.media->path(), recording.rawURL.toLocalFile());
    EXPECT_EQ(recording.events, original.recording->events);
    EXPECT_EQ(recording.slices, original.recording->slices);
    EXPECT_EQ(recording.microphone->words, original.recording->microphone->words);
    EXPECT_EQ(recording.microphone->corrections, original.recording->microphone->corrections);
    EXPECT_EQ(recording.microphone->duration, original.recording->microphone->duration);
    // The original holds a single voice line, so its first entry is the line of the first step,
    // the same one that was looked up in the opened project.
    EXPECT_EQ(clip.duration, original.voice.begin()->second.duration);
    EXPECT_EQ(clip.pace, original.voice.begin()->second.pace);
    EXPECT_EQ(opened->music->info, original.music->info);
    // The fixture gives its track no transients, so there is nothing to compare with; opening has
    // to have filled them in.
    EXPECT_FALSE(opened->music->transients.empty());
    EXPECT_EQ(opened->script, original.script);
    EXPECT_EQ(opened->settings, original.settings);

    // The files live exactly as long as the records that hold them.
    opened.reset();
    // The references to the recording and the clip dangle from here on, and only the stored paths
    // may still be used.
    for (const auto& [copy, source] : copies)
        EXPECT_FALSE(QFileInfo::exists(copy)) << copy.toStdString();
}

TEST(ProjectFile, TheWriterChoosesTheLevelByContent)
{
    const test::ProjectMedia media;
    const ProjectFile full = test::fullProject(media);
    const std::function<void(ProjectFile&)> none = [](ProjectFile&) {};
    // Each row changes a fresh web project and names the level it then needs. The order matters:
    // the end of the test picks the directed style by its index, so a row added before it shifts
    // that index.
    const struct {
        const char* name;
        std::function<void(ProjectFile&)> change;
        ProjectFile::Level level;
    } cases[] = {
        {"web project", none, ProjectFile::Level::original},
        {"disabled music only",
            [&](ProjectFile& p) {
                // The level depends on the track being there and not on its switch, so music that
                // is turned off still raises it.
                p.music = full.music;
                p.music->info.enabled = false;
            },
            ProjectFile::Level::audio},
        {"decoded voice line",
            [&](ProjectFile& p) {
                // The clip keeps the step id of the other project and only the map key is a step
                // of this one. The row with the removed step differs in the key alone, so it is
                // the key that decides whether a line counts.
                p.voice = {{p.script.steps[0].id, full.voice.begin()->second}};
            },
            ProjectFile::Level::audio},
        {"paced mp3 voice line",
            [&](ProjectFile& p) {
                // The clip comes with a pace, and the changed suffix takes away the other reason
                // for the higher level. What is left to raise it is the pace.
                VoiceClip clip = full.voice.begin()->second;
                // Only the level is asked for in this loop and nothing is saved, so no file has to
                // exist at this path.
                clip.url = QUrl::fromLocalFile(QStringLiteral("/tmp/line.mp3"));
                p.voice = {{p.script.steps[0].id, clip}};
            },
            ProjectFile::Level::audio},
        {"unpaced mp3 voice line",
            [&](ProjectFile& p) {
                VoiceClip clip = full.voice.begin()->second;
                clip.url = QUrl::fromLocalFile(QStringLiteral("/tmp/line.mp3"));
                // With neither decoded sound nor a pace, a voice line stays at the first level.
                clip.pace.reset();
                p.voice = {{p.script.steps[0].id, clip}};
            },
            ProjectFile::Level::original},
        {"voice line of a removed step",
            [&](ProjectFile& p) {
                // A random id matches no step of the script, so the line would not be written and
                // must not raise the level.
                p.voice = {{QUuid::createUuid(), full.voice.begin()->second}};
            },
            ProjectFile::Level::original},
        {"kept spans", [&](ProjectFile& p) { p.recording = full.recording; }, ProjectFile::Level::audio},
        {"camera style with music",
            [&](ProjectFile& p) {
                // Music alone would give the audio level. The row shows that the highest level
                // needed by any part wins.
                p.music = full.music;
                p.settings.film = FilmStyle{};
            },
            ProjectFile::Level::camera},
        {"directed camera style",
            [&](ProjectFile& p) {
                FilmStyle film;
                ShotPlan shot;
                shot.observation = QStringLiteral("The sign-up form");
                // The shot is keyed by an existing step. A direction inside the film style lifts
                // the level above that of a plain film style.
                film.direction = DirectedCut{{{p.script.steps[0].id, shot}}, p.script.steps[0].id, true};
                p.settings.film = film;
            },
            ProjectFile::Level::directed},
    };
    for (const auto& item : cases) {
        // A new project per row keeps the changes from adding up.
        ProjectFile project = test::webProject();
        item.change(project);
        EXPECT_EQ(project.level(), item.level) << item.name;
    }

    const test::TempDir dir;
    ProjectFile directed = test::webProject();
    // Index 8 is the ninth row, the directed camera style. This part ties the level value to the
    // digit that is really written.
    cases[8].change(directed);
    directed.writeBlocking(dir.file(QStringLiteral("Directed.kestrava")));
    EXPECT_EQ(contents(dir.file(QStringLiteral("Directed.kestrava"))).left(11), QByteArrayLiteral("KESTRAVA-4\n"));
}

TEST(ProjectFile, EveryLevelReadsAlikeAndOtherMagicLinesAreRefused)
{
    const test::TempDir dir;
    const QString path = dir.file(QStringLiteral("Demo.kestrava"));
    const ProjectFile project = test::webProject();
    project.writeBlocking(path);
    const QByteArray bytes = contents(path);
    // The document has no sections and its JSON stays the same, so only the digit varies. The
    // reader has to take the older and newer levels alike.
    for (const char level : {'1', '2', '3', '4'}) {
        QByteArray changed = bytes;
        // Index 9 is the digit, right after the nine characters of the prefix.
        changed[9] = level;
        replaceContents(path, changed);
        EXPECT_EQ(ProjectFile::readBlocking(path), project) << level;
    }
    QByteArray five = bytes;
    five[9] = '5';
    // Next to an unknown digit these are a line without its newline, an empty file and a carriage
    // return in place of the newline. They count as a wrong version and not as damaged data,
    // because the first line is judged before anything else.
    for (const QByteArray& refused : {five, bytes.left(10), QByteArray(), QByteArrayLiteral("KESTRAVA-1\r")}) {
        replaceContents(path, refused);
        EXPECT_EQ(issueOf(readFailure(path)), Case::wrongVersion);
    }
}

TEST(ProjectFile, DamagedDocumentsFailAndLeaveNoScratchFile)
{
    const test::ProjectMedia media;
    const test::TempDir dir;
    const QString good = dir.file(QStringLiteral("Good.kestrava"));
    test::fullProject(media).writeBlocking(good);
    const QByteArray bytes = contents(good);
    const QString path = dir.file(QStringLiteral("Damaged.kestrava"));
    // Reads the stored length back by way of its hex text: bytes ending in 01 2c become "012c"
    // and, in base 16, the number 300.
    const std::uint64_t jsonLength = bytes.mid(11, 8).toHex().toULongLong(nullptr, 16);
    // The JSON starts at 19, after 11 bytes of magic line and 8 of length. With a JSON of 300
    // bytes the first section's length would be at 319 and its content at 327.
    const qsizetype firstSection = 19 + static_cast<qsizetype>(jsonLength);

    // Overwrites one length in a copy of the good document. The file size stays the same, so the
    // changed number is the only damage.
    const auto withLength = [&](qsizetype at, std::uint64_t value) {
        QByteArray changed = bytes;
        changed.replace(at, 8, bigEndian(value));
        return changed;
    };
    // Each row has one fault. Cutting at 40 leaves 21 bytes of JSON, and cutting at 14 leaves 3 of
    // the 8 length bytes. A JSON length equal to the file size is too long because 19 bytes come
    // before the JSON. The length of 1 << 63 would turn negative in a signed 64-bit number, so it
    // has to be refused before such a conversion is relied on.
    const struct {
        const char* name;
        QByteArray bytes;
        Case expected;
    } cases[] = {
        {"one byte appended", bytes + 'x', Case::invalidData},
        {"last byte cut off", bytes.chopped(1), Case::invalidData},
        {"cut inside the JSON", bytes.left(40), Case::invalidData},
        {"cut inside a length", bytes.left(14), Case::invalidData},
        {"JSON length zero", withLength(11, 0), Case::invalidData},
        {"JSON length above the limit", withLength(11, ProjectFile::jsonLimit + 1), Case::invalidData},
        {"JSON length beyond the file", withLength(11, static_cast<std::uint64_t>(bytes.size())), Case::invalidData},
        {"section length zero", withLength(firstSection, 0), Case::invalidData},
        {"section length huge", withLength(firstSection, std::uint64_t{1} << 63), Case::invalidData},
        {"JSON that is not a timeline", document("{\"script\":[]}"), Case::invalidData},
        {"JSON that is not JSON", document("{\"script\":"), Case::invalidData},
        {"garbage after the magic line", QByteArrayLiteral("KESTRAVA-3\n") + QByteArray(64, '\xff'), Case::invalidData},
        {"movie section that is no movie",
            [&] {
                QByteArray changed = bytes;
                // Swaps 64 bytes of the movie for 64 others, skipping the 8 bytes of its length.
                // The framing stays correct, so the refusal has to come from reading the media,
                // hence the different case.
                changed.replace(firstSection + 8, 64, QByteArray(64, 'x'));
                return changed;
            }(),
            Case::missingMedia},
    };
    for (const auto& item : cases) {
        replaceContents(path, item.bytes);
        EXPECT_EQ(issueOf(readFailure(path)), item.expected) << item.name;
        // Holds as well for damage that shows only after sections have been copied out, such as a
        // byte too many at the end.
        EXPECT_TRUE(openedScratchFiles().isEmpty()) << item.name;
    }

    // A folder exists but is no document, so it gives invalid data, while a path with nothing
    // there gives the error of the file system.
    EXPECT_EQ(issueOf(readFailure(dir.path())), Case::invalidData);
    EXPECT_TRUE(std::holds_alternative<FileError>(readFailure(dir.file(QStringLiteral("Missing.kestrava")))));
    // A pipe named as a document is refused at once instead of waiting for a writer.
    const QString pipe = dir.file(QStringLiteral("Pipe.kestrava"));
    // Opening a pipe for reading normally blocks until someone writes to it. If the refusal got
    // lost, this test would hang instead of failing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_EQ(issueOf(readFailure(pipe)), Case::invalidData);
}

// JSON nested so deep that reading it overflowed the stack, or so long unclosed that it took gigabytes, is
// refused as invalid data. The documents are read as the program reads them, on a worker thread.
TEST(ProjectFile, DeeplyNestedJsonIsInvalidData)
{
    const test::TempDir dir;
    const QString path = dir.file(QStringLiteral("Nested.kestrava"));
    // Keys after the nested value make the parser copy it as its object grows.
    const auto nested = [](qsizetype depth) {
        // A depth of 2 gives {"notes":[[]],"script":{},"scenario":""}. The text is valid JSON, so
        // its depth has to be dealt with and not a syntax error.
        return QByteArrayLiteral("{\"notes\":") + QByteArray(depth, '[') + QByteArray(depth, ']')
            + QByteArrayLiteral(",\"script\":{},\"scenario\":\"\"}");
    };
    // The last row is exactly as long as the limit permits, so the length check lets it through
    // and the parser has to stop it.
    const struct {
        const char* name;
        QByteArray json;
    } cases[] = {
        {"24 KB nested 12,000 deep", nested(12'000)},
        {"140 KB nested 70,000 deep", nested(70'000)},
        {"unclosed brackets up to the length limit", QByteArray(static_cast<qsizetype>(ProjectFile::jsonLimit), '[')},
    };
    for (const auto& item : cases) {
        replaceContents(path, document(item.json));
        try {
            // A read that succeeds goes on to the next line and is reported there. Errors other
            // than an Issue are not caught and fail the test by themselves.
            test::awaitResult(ProjectFile::read(path, {}));
            ADD_FAILURE() << item.name;
        } catch (const Issue& issue) {
            EXPECT_EQ(issue.kind(), Case::invalidData) << item.name;
        }
    }
}

TEST(ProjectFile, AJsonLengthAtTheLimitIsAccepted)
{
    const test::TempDir dir;
    const QString path = dir.file(QStringLiteral("Large.kestrava"));
    const ProjectFile project = test::webProject();
    QByteArray json = QByteArray::fromStdString(ProjectFile::Timeline::of(project, {}).toJson().dump());
    // JSON permits white space after the value, so spaces bring the text to exactly the limit
    // without changing its meaning. One byte more is the length that the damaged documents above
    // use and that is refused.
    json += QByteArray(static_cast<qsizetype>(ProjectFile::jsonLimit) - json.size(), ' ');
    replaceContents(path, document(json));
    EXPECT_EQ(ProjectFile::readBlocking(path), project);
}

TEST(ProjectFile, TimelineKeysFollowTheirRules)
{
    const test::TempDir dir;
    const QString path = dir.file(QStringLiteral("Hand.kestrava"));
    const Json base = ProjectFile::Timeline::of(test::webProject(), {}).toJson();

    // Leaves out a key that may be absent and adds unknown ones at the top and inside the script.
    // Unknown keys must not make a document unreadable.
    Json bare = base;
    bare.erase("language");
    bare["unknown"] = "ignored";
    bare["script"]["unknown"] = 1;
    replaceContents(path, document(QByteArray::fromStdString(bare.dump())));
    const ProjectFile read = ProjectFile::readBlocking(path);
    // The fixture is set to German, so this value can't have come from the project and is the
    // default for an absent key.
    EXPECT_EQ(read.language, VideoLanguage::match);
    EXPECT_FALSE(read.recording);

    // These keys are required even where they hold nothing: a web project has no voice lines, yet
    // a document without "lines" is refused. Each round removes one key from a fresh copy, so the
    // refusal is due to that key.
    for (const char* key : {"lines", "scenario", "position", "script", "settings", "regions", "output", "intent"}) {
        Json missing = base;
        missing.erase(key);
        replaceContents(path, document(QByteArray::fromStdString(missing.dump())));
        EXPECT_EQ(issueOf(readFailure(path)), Case::invalidData) << key;
    }
}

TEST(ProjectFile, MicrophoneAndLineRecordsReadTheirOptionalKeys)
{
    // The corrections are present but empty, and an empty map is written like an absent one,
    // without the key.
    ProjectFile::Mic mic{3.5, 0.25, {}, std::map<QUuid, QString>{}};
    EXPECT_FALSE(mic.toJson().contains("corrections"));
    const Json stored = Json::parse(R"({"duration":3.5,"offset":0,"words":[],"extra":true})");
    EXPECT_FALSE(decodeJson<ProjectFile::Mic>(stored).corrections);

    // Has neither the flag for decoded sound nor a pace, and one unknown key. The absent ones must
    // read as false and as no pace.
    const Json line = Json::parse(R"({"id":"6B0A3C56-7E43-4B67-9B1D-4A0D3B5F2E10","text":"Hi","speaker":"v",
        "model":"m","offset":0,"words":[],"other":1})");
    const ProjectFile::Line read = decodeJson<ProjectFile::Line>(line);
    EXPECT_FALSE(read.decodedPCM);
    EXPECT_FALSE(read.pace);
    ProjectFile::Take take;
    EXPECT_FALSE(take.toJson().contains("microphone"));

    // A line without the flag is read as mp3: decoded PCM in its section is refused.
    const test::ProjectMedia media;
    // Reduces the full project to a single voice line, so that the document ends up with exactly
    // one section and can be rebuilt by hand below.
    ProjectFile project = test::fullProject(media);
    project.recording.reset();
    // Has to go together with the recording: the switch without a microphone is refused as missing
    // media.
    project.settings.useMicrophone = false;
    project.script.capture.reset();
    // The capture address is only valid with a capture source, which was just removed, so the
    // address has to change too.
    project.script.url = QUrl(QStringLiteral("vudova://sample"));
    project.script.steps = {test::stepOf(StepAction::Navigate{}, 2), test::stepOf(StepAction::Navigate{}, 2)};
    // Copied out before the temporary project ends. Its step id belongs to other steps and is
    // replaced in the next line, because a line must refer to a step of its own script.
    VoiceClip clip = test::fullProject(media).voice.begin()->second;
    clip.stepID = project.script.steps[0].id;
    project.voice = {{clip.stepID, clip}};
    project.music.reset();
    const test::TempDir dir;
    const QString path = dir.file(QStringLiteral("Line.kestrava"));
    project.writeBlocking(path);
    // With the flag in the timeline, the section is taken as decoded sound and its copy gets the
    // matching suffix.
    EXPECT_EQ(QFileInfo(ProjectFile::readBlocking(path).voice.at(clip.stepID).url.toLocalFile()).suffix(),
        QStringLiteral("caf"));

    // Passing the clips that a save would write gives the same line record as in the document
    // above, so the erased flag is the only difference.
    Json timeline = ProjectFile::Timeline::of(project, project.writtenClips()).toJson();
    timeline["lines"][0].erase("decodedPCM");
    replaceContents(path, document(QByteArray::fromStdString(timeline.dump()), {contents(media.line)}));
    // The sound itself is intact. It is refused because it is read as another format than it has.
    EXPECT_EQ(issueOf(readFailure(path)), Case::missingMedia);
    EXPECT_TRUE(openedScratchFiles().isEmpty());
}

TEST(ProjectFile, MediaOutsideTheirLimitsMakeTheDocumentUnreadable)
{
    const test::ProjectMedia media;
    const test::TempDir dir;
    const QString path = dir.file(QStringLiteral("Limits.kestrava"));

    const QString fast = dir.file(QStringLiteral("fast.caf"));
    // One second of sound takes the place of the 1.5 second line, while the clip keeps its pace.
    // The save goes through and the mismatch comes up on opening.
    writeAudioFile(fast, AudioFileKind::floatCaf, test::tone(1, 500, 0.5f, 48000, 1));
    ProjectFile voiced = test::fullProject(media);
    voiced.voice.begin()->second.url = QUrl::fromLocalFile(fast);
    voiced.writeBlocking(path);
    EXPECT_EQ(issueOf(readFailure(path)), Case::missingMedia);

    const QString low = dir.file(QStringLiteral("low.wav"));
    // The sample rate is 7999 Hz. Music that can't be used is reported with its own error type and
    // not as a project issue, so the variant is checked for that type.
    writeAudioFile(low, AudioFileKind::floatWav, test::tone(2, 100, 0.5f, 7999, 1));
    ProjectFile scored = test::fullProject(media);
    scored.music->url = QUrl::fromLocalFile(low);
    // The record names the format of the file, so it has to follow the change from m4a to wav.
    scored.music->info.fileExtension = QStringLiteral("wav");
    scored.writeBlocking(path);
    EXPECT_TRUE(std::holds_alternative<MusicIssue>(readFailure(path)));

    ProjectFile drifted = test::fullProject(media);
    // The record now claims 0.2 s more than the file holds. For music this is a matter of timing,
    // while the same drift of the microphone below counts as missing media.
    drifted.music->info.duration += 0.2;
    drifted.writeBlocking(path);
    EXPECT_EQ(issueOf(readFailure(path)), Case::invalidTiming);

    ProjectFile spoken = test::fullProject(media);
    spoken.recording->microphone->duration += 0.2;
    spoken.writeBlocking(path);
    EXPECT_EQ(issueOf(readFailure(path)), Case::missingMedia);
    EXPECT_TRUE(openedScratchFiles().isEmpty());
}

TEST(ProjectFile, SavingReplacesOnlyRegularFilesAndAFailedSaveKeepsTheOldOne)
{
    const test::ProjectMedia media;
    const test::TempDir dir;
    const QString path = dir.file(QStringLiteral("Demo.kestrava"));
    const ProjectFile web = test::webProject();
    web.writeBlocking(path);
    // These bytes are the reference for the rest of the test. The failed saves further down must
    // leave exactly them in place.
    const QByteArray old = contents(path);

    // Over an existing document: replaced in one step.
    const ProjectFile full = test::fullProject(media);
    full.writeBlocking(path);
    EXPECT_EQ(ProjectFile::readBlocking(path).scenario, full.scenario);
    // Saves the same project over its own document, then the small one over the large one, so
    // neither equal nor shorter contents may leave traces.
    full.writeBlocking(path);
    web.writeBlocking(path);
    // Equal bytes after a detour through another project also show that saving the same project
    // twice gives the same document.
    EXPECT_EQ(contents(path), old);

    // A save cancelled midway, or one whose medium vanished, leaves the old document and no temporary file.
    std::stop_source stop;
    // The stop is requested before the save starts, so the outcome doesn't depend on timing.
    stop.request_stop();
    EXPECT_TRUE(std::holds_alternative<Cancelled>(writeFailure(full, path, stop.get_token())));
    ProjectFile broken = full;
    // No file of this name was ever made in the folder, so the save can't read its music.
    broken.music->url = QUrl::fromLocalFile(dir.file(QStringLiteral("gone.m4a")));
    EXPECT_EQ(issueOf(writeFailure(broken, path)), Case::missingMedia);
    ProjectFile invalid = full;
    // A save checks the project too, so an invalid one is refused before it could replace a good
    // document.
    invalid.position = -1;
    EXPECT_EQ(issueOf(writeFailure(invalid, path)), Case::invalidData);
    ProjectFile wordy = web;
    // The text alone is as long as the limit, and the quotes and other keys take the JSON beyond
    // it. Without this check a save could produce a document that can't be opened again.
    wordy.scenario = QString(static_cast<qsizetype>(ProjectFile::jsonLimit), QLatin1Char('a'));
    EXPECT_EQ(issueOf(writeFailure(wordy, path)), Case::invalidData);
    EXPECT_EQ(contents(path), old);
    // Part files start with a dot, so hidden files have to be listed or a leftover would go
    // unnoticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Demo.kestrava")});

    // Over a folder: refused, the folder untouched.
    const QString folder = dir.file(QStringLiteral("Folder.kestrava"));
    ASSERT_TRUE(QDir().mkdir(folder));
    // Putting a document in place of a folder could lose what is in it, so only a regular file may
    // be replaced.
    EXPECT_EQ(issueOf(writeFailure(full, folder)), Case::invalidData);
    EXPECT_TRUE(QFileInfo(folder).isDir());

    // Into a folder that does not exist: the file system's error.
    EXPECT_TRUE(std::holds_alternative<FileError>(writeFailure(full, dir.file(QStringLiteral("none/Demo.kestrava")))));
}

TEST(ProjectFile, ASaveRemovesThePartFilesOfInterruptedSavesOfThatDocumentOnly)
{
    const test::TempDir dir;
    const QString path = dir.file(QStringLiteral("Demo.kestrava"));
    // The part name is a dot, the document's name, 32 hex digits and the suffix. A name has to
    // match all of it to be removed.
    const QString hex = QStringLiteral("0123456789abcdef0123456789abcdef");
    const QString interrupted = dir.write(QStringLiteral(".Demo.kestrava.") + hex + QStringLiteral(".part"), "half");
    const QString running = dir.write(
        QStringLiteral(".Demo.kestrava.fedcba9876543210fedcba9876543210.part"), "being written");
    // Three near misses that must survive: the part file of another document, a middle that isn't
    // hex digits, and a name without the leading dot.
    const QStringList kept = {QStringLiteral(".Other.kestrava.") + hex + QStringLiteral(".part"),
        QStringLiteral(".Demo.kestrava.notes.part"), QStringLiteral("Demo.kestrava.") + hex + QStringLiteral(".part")};
    for (const QString& name : kept)
        dir.write(name, "keep");
    // A save still running holds its part file locked.
    const int held = ::open(QFile::encodeName(running).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    // A flock belongs to the open file and not to the process, so the save meets this lock when it
    // opens the file itself, although both run in the same process.
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    // The lock is released only after the save, since the file would otherwise look abandoned and
    // be removed.
    test::webProject().writeBlocking(path);
    ::close(held);

    // The three near misses, the new document and the locked part file remain. Both lists are
    // sorted, so the order within the folder doesn't matter.
    QStringList expected = kept;
    expected << QStringLiteral("Demo.kestrava") << QFileInfo(running).fileName();
    expected.sort();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    EXPECT_FALSE(QFile::exists(interrupted));
}

TEST(ProjectFile, VoiceClipsOfRemovedStepsAreNotWritten)
{
    const test::ProjectMedia media;
    ProjectFile project = test::fullProject(media);
    // The copy points at the same sound as the valid line, so the step id is the only reason to
    // leave it out.
    VoiceClip orphan = project.voice.begin()->second;
    orphan.stepID = QUuid::createUuid();
    project.voice[orphan.stepID] = orphan;
    const test::TempDir dir;
    const QString path = dir.file(QStringLiteral("Demo.kestrava"));
    project.writeBlocking(path);
    const ProjectFile opened = ProjectFile::readBlocking(path);
    // The project in memory had two lines. Writing the orphan would make the document unreadable,
    // because a line of an unknown step is refused on opening.
    EXPECT_EQ(opened.voice.size(), 1u);
    EXPECT_FALSE(opened.voice.contains(orphan.stepID));
}

} // namespace kestrava
