/*
 * Saves and opens project files on disk through a model and checks what the model, the files and
 * the recent list hold afterwards. A document is a first line, an 8-byte big-endian length, the
 * timeline as JSON and then the media; the free functions use this layout to read or change the
 * JSON alone. written() puts a project on disk without the model, while open() and save() go
 * through it and keep the event loop running until it reports the end. File choosers take their
 * replies from model.dialogs, which must be filled before the call that asks.
 */
#include "AnsweringDialogs.h"
#include "ModelFixture.h"
#include "ProjectFixtures.h"
#include "base/Json.h"
#include "model/ProjectFile.h"
#include "platform/media/MediaInfo.h"
#include "support/ModelSeam.h"
#include "support/TempDir.h"

#include <QFile>
#include <QSettings>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;
using testing::ElementsAre;

namespace {

// A file that can't be opened fails the test and gives an empty array, so the caller still goes
// on.
QByteArray contents(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// Needs eight bytes from `at` on; the length is not checked here.
std::uint64_t bigEndian(const QByteArray& bytes, qsizetype at)
{
    std::uint64_t value = 0;
    // The first byte ends up on top. The unsigned cast matters for bytes from 0x80 on, which as a
    // signed char would fill the upper bits with ones. The last two bytes 01 2c after six zeros
    // give 1 * 256 + 44 = 300.
    for (int i = 0; i < 8; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The inverse of the reader above.
QByteArray bigEndian(std::uint64_t value)
{
    QByteArray bytes(8, '\0');
    // The shift falls from 56 to 0, so 300 puts 01 into byte 6 and 2c into byte 7.
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<char>((value >> (56 - 8 * i)) & 0xff);
    return bytes;
}

// The timeline JSON of a document (after its magic line and length).
Json timelineOf(const QByteArray& document)
{
    // Only the first newline ends the magic line; later ones belong to the content. Without any
    // newline indexOf gives -1 and the length is read from the start.
    const qsizetype start = document.indexOf('\n') + 1;
    const auto length = static_cast<qsizetype>(bigEndian(document, start));
    return Json::parse(document.mid(start + 8, length).toStdString());
}

// `document` with its timeline changed by `edit`, the media sections kept.
QByteArray withTimeline(const QByteArray& document, const std::function<void(Json&)>& edit)
{
    const qsizetype start = document.indexOf('\n') + 1;
    // The length of the old JSON, still needed after the edit because the media start behind it.
    // If the JSON grows from 300 to 310 bytes, 310 is written in front of it while the media are
    // copied from start + 308.
    const auto length = static_cast<qsizetype>(bigEndian(document, start));
    Json timeline = timelineOf(document);
    edit(timeline);
    const QByteArray json = QByteArray::fromStdString(timeline.dump());
    return document.left(start) + bigEndian(static_cast<std::uint64_t>(json.size())) + json
        + document.mid(start + 8 + length);
}

// A model on its own settings, with answering file choosers.
class ProjectDocumentsTest : public ::testing::Test {
protected:
    void SetUp() override { QSettings(QStringLiteral("Kestrava"), QStringLiteral("Kestrava")).clear(); }

    // Runs the open and waits for it.
    void open(const QString& path)
    {
        model->openProject(QUrl::fromLocalFile(path));
        // The status is present only while a file is being worked on, so its absence ends the wait
        // for successes, failures and refusals alike. Callers tell them apart by fileError().
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model->fileStatus(); }, 60000));
    }

    // Saves to `path` (none: in place or through the chooser) and gives the completion's value.
    std::optional<bool> save(const std::optional<QString>& path, bool asCopy = false)
    {
        // Empty until the completion is called, which keeps "not finished" apart from "finished
        // with false".
        std::optional<bool> finished;
        const auto done = [&finished](bool ok) { finished = ok; };
        // `asCopy` counts only without a path.
        if (path)
            model->saveProject(QUrl::fromLocalFile(*path), done);
        else
            model->saveProject(asCopy, done);
        // EXPECT, as ASSERT can't be used in a function that returns a value. After a timeout the
        // result is empty and equals neither true nor false.
        EXPECT_TRUE(QTest::qWaitFor([&] { return finished.has_value(); }, 60000));
        return finished;
    }

    // Goes past the model, so neither its file URL nor its recent list knows the file before it is
    // opened.
    QString written(const ProjectFile& project, const QString& name) const
    {
        const QString path = files_.file(name);
        project.writeBlocking(path);
        return path;
    }

    // The media and the directory stand above the model because members are destroyed in reverse
    // order: the files outlive the model that uses them.
    const ProjectMedia media_;
    const TempDir files_;
    // false gives a session that is not isolated; the default one would keep no recent list.
    ModelFixture model{false};
};

TEST_F(ProjectDocumentsTest, SaveOpenSaveKeepsTheWholeProject)
{
    const ProjectFile full = fullProject(media_);
    open(written(full, QStringLiteral("Source.kestrava")));
    ASSERT_EQ(model->fileError(), std::nullopt);
    EXPECT_FALSE(model->hasChanges());

    const QString first = files_.file(QStringLiteral("First.kestrava"));
    const QString second = files_.file(QStringLiteral("Second.kestrava"));
    EXPECT_EQ(save(first), true);
    EXPECT_FALSE(model->hasChanges());
    // Read back before the second save, so that one is made from what the file holds and not from
    // what the model still had in memory.
    open(first);
    EXPECT_FALSE(model->hasChanges());
    EXPECT_EQ(model->fileURL(), QUrl::fromLocalFile(first));
    EXPECT_EQ(save(second), true);
    EXPECT_FALSE(model->hasChanges());

    EXPECT_EQ(timelineOf(contents(second)), timelineOf(contents(first)));
    // Byte for byte, media included: opening loses nothing, and saving the same project twice
    // gives the same file.
    EXPECT_EQ(contents(second), contents(first));
    const Recording& take = *model->recording();
    const VoiceClip& clip = model->voice().at(full.script.steps[0].id);
    // The opened project has its own media files, so they are compared with the sources by content
    // and not by path.
    const std::vector<std::pair<QString, QString>> media{
        {take.rawURL.toLocalFile(), media_.movie},
        {take.microphone->url.toLocalFile(), media_.microphone},
        {clip.url.toLocalFile(), media_.line},
        {model->music()->url.toLocalFile(), media_.music},
    };
    for (const auto& [opened, source] : media)
        EXPECT_EQ(contents(opened), contents(source)) << source.toStdString();
    EXPECT_EQ(probeMedia(take.rawURL.toLocalFile()).video->frameCount, 120);
    EXPECT_EQ(model->script(), full.script);
    EXPECT_EQ(model->mode(), EditorMode::review);
    // Newest first. Both saving and opening put a file on the list, and opening First again does
    // not list it twice.
    EXPECT_THAT(model->recentFiles(),
        ElementsAre(QUrl::fromLocalFile(second), QUrl::fromLocalFile(first),
            QUrl::fromLocalFile(files_.file(QStringLiteral("Source.kestrava")))));
}

TEST_F(ProjectDocumentsTest, RefusesAddressesOtherThanTheWebAndTheSample)
{
    // A valid document in which only the address is changed, so a refusal can have no other cause.
    const QByteArray good = contents(written(webProject(), QStringLiteral("Good.kestrava")));
    const DemoScript before = model->script();
    // A web scheme alone is not enough, as "http:80" names no host. The vudova scheme passes for
    // the bare sample only, not for another host or for a path below it.
    for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "vudova:443", "vudova://sample/../notes",
             "vudova://capture", "http:80", "ftp://example.com/"}) {
        SCOPED_TRACE(address);
        const QString path = files_.write(QStringLiteral("Hostile.kestrava"),
            withTimeline(good, [&](Json& timeline) { timeline["script"]["url"] = address; }));
        open(path);
        EXPECT_EQ(model->fileError(), QStringLiteral("The project is incomplete or contains invalid settings."));
        EXPECT_EQ(model->script(), before);
        EXPECT_EQ(model->fileURL(), std::nullopt);
        // A refused address must not even begin to load.
        EXPECT_TRUE(model.engine->loads.empty());
    }
    // These come after the refusals, because a successful open gives the model a file URL and a
    // new script, and the loop above expects neither.
    for (const char* address : {"https://example.com/app", "http://localhost:3000/", "vudova://sample"}) {
        SCOPED_TRACE(address);
        open(files_.write(QStringLiteral("Fine.kestrava"),
            withTimeline(good, [&](Json& timeline) { timeline["script"]["url"] = address; })));
        EXPECT_EQ(model->fileError(), std::nullopt);
        EXPECT_EQ(model->script().url, QUrl(QString::fromLatin1(address)));
    }
}

TEST_F(ProjectDocumentsTest, OpensOnlyProjectFilesByTheirExtension)
{
    const ProjectFile web = webProject();
    const QString capitals = written(web, QStringLiteral("Launch.KESTRAVA"));
    const QString other = written(web, QStringLiteral("Launch.json"));
    // The content is valid, so the extension alone refuses it. Refusals happen within the call,
    // which is why the status can be checked without waiting.
    model->openProject(QUrl::fromLocalFile(other));
    EXPECT_EQ(model->fileStatus(), std::nullopt);
    model->openProject(QUrl(QStringLiteral("https://example.com/Launch.kestrava")));
    EXPECT_EQ(model->fileStatus(), std::nullopt);

    // Set so that the check after openProject() can show that opening stops playback at once,
    // before the file is read.
    seam(*model).setIsPlaying(true);
    std::vector<std::optional<QString>> statuses;
    bool lockedWhileOpening = false;
    // Declared after the variables that the slot writes to: it is destroyed before them and takes
    // the connection with it.
    QObject context;
    QObject::connect(model.model.get(), &VudovaModel::notified, &context, [&](const EditorChanges& changes) {
        if (!changes.contains(EditorProperty::fileStatus))
            return;
        statuses.push_back(model->fileStatus());
        // The lock has to be looked at inside the notice, since it is gone once the wait below
        // ends.
        lockedWhileOpening = lockedWhileOpening || (model->fileStatus() && model->scriptLocked());
    });
    model->openProject(QUrl::fromLocalFile(capitals));
    EXPECT_FALSE(model->isPlaying());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->fileStatus(); }, 60000));
    // A notice while the project is read (none when the read was done before the command ended), then one after.
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.back(), std::nullopt);
    if (statuses.size() > 1) {
        EXPECT_EQ(statuses, (std::vector<std::optional<QString>>{QStringLiteral("Opening project…"), std::nullopt}));
        EXPECT_TRUE(lockedWhileOpening);
    }
    EXPECT_EQ(model->script(), web.script);
    // Position and selection come from the project file, not from what the model had before.
    EXPECT_EQ(model->playhead(), 1.25);
    EXPECT_EQ(model->selectedStepID(), web.script.steps[0].id);
    // Listed only with the exact lower-case extension.
    EXPECT_TRUE(model->recentFiles().empty());
}

TEST_F(ProjectDocumentsTest, AFailedOpenChangesNothing)
{
    const ProjectMedia& media = media_;
    // A complete project first, so that there is a file, a script and a recording for the failed
    // open to damage.
    open(written(fullProject(media), QStringLiteral("Take.kestrava")));
    const std::optional<QUrl> fileURL = model->fileURL();
    const DemoScript script = model->script();
    const std::optional<Recording> recording = model->recording();
    open(files_.write(QStringLiteral("Broken.kestrava"), "KESTRAVA-9\nnot a project"));
    // An unknown first line has a message of its own, apart from the one for invalid settings.
    EXPECT_EQ(model->fileError(), QStringLiteral("Choose a Kestrava project saved with a compatible version."));
    EXPECT_EQ(model->fileURL(), fileURL);
    EXPECT_EQ(model->script(), script);
    EXPECT_EQ(model->recording(), recording);
}

TEST_F(ProjectDocumentsTest, OpeningIsOneStepThatUndoes)
{
    const DemoScript sample = model->script();
    const QUuid document = model->documentID();
    open(written(webProject(), QStringLiteral("Web.kestrava")));
    EXPECT_EQ(model->history().undoName(), QStringLiteral("Open Project"));
    EXPECT_NE(model->documentID(), document);
    // false goes back one step. That step must bring back the file URL along with the script: if
    // it stayed, a save in place would write the sample into Web.kestrava.
    model->performHistory(false);
    EXPECT_EQ(model->script(), sample);
    EXPECT_EQ(model->documentID(), document);
    EXPECT_EQ(model->fileURL(), std::nullopt);
}

TEST_F(ProjectDocumentsTest, TheProjectPageLoadsOnlyForWebProjects)
{
    open(written(fullProject(media_), QStringLiteral("Take.kestrava")));
    EXPECT_FALSE(model->needsPageLoad());
    // Does nothing when no page is needed, as for this project with its own footage.
    model->loadProjectWebsite();
    EXPECT_TRUE(model.engine->loads.empty());

    const ProjectFile web = webProject();
    open(written(web, QStringLiteral("Web.kestrava")));
    // Opening only marks the page as needed; loading it is left to loadProjectWebsite().
    EXPECT_TRUE(model->needsPageLoad());
    EXPECT_EQ(model->mode(), EditorMode::live);
    model->loadProjectWebsite();
    EXPECT_FALSE(model->needsPageLoad());
    // The list has been kept since the start of the test, so a single entry also shows that
    // neither open loaded anything.
    EXPECT_THAT(model.engine->loads, ElementsAre(web.script.url));
}

TEST_F(ProjectDocumentsTest, SavingWithoutAFileOrAsACopyAsksWhere)
{
    const QString chosen = files_.file(QStringLiteral("Chosen.kestrava"));
    // One reply for one question.
    model.dialogs->answers = {chosen};
    EXPECT_EQ(save(std::nullopt), true);
    ASSERT_EQ(model.dialogs->asked.size(), 1u);
    EXPECT_EQ(model.dialogs->asked[0].suggestedName, QStringLiteral("Velmora.kestrava"));
    EXPECT_EQ(model.dialogs->asked[0].title, QStringLiteral("Includes the script, original footage and audio tracks."));
    EXPECT_EQ(model->fileURL(), QUrl::fromLocalFile(chosen));

    // In place now: nothing asked.
    EXPECT_EQ(save(std::nullopt), true);
    EXPECT_EQ(model.dialogs->asked.size(), 1u);

    const QString copy = files_.file(QStringLiteral("Copy.kestrava"));
    model.dialogs->answers = {copy};
    // The copy is asked for although the project has a file, and that file's name is suggested.
    // Afterwards the model works on the copy.
    EXPECT_EQ(save(std::nullopt, true), true);
    EXPECT_EQ(model.dialogs->asked.size(), 2u);
    EXPECT_EQ(model.dialogs->asked[1].suggestedName, QStringLiteral("Chosen.kestrava"));
    EXPECT_EQ(model->fileURL(), QUrl::fromLocalFile(copy));

    // A cancelled chooser and a locked script report false.
    EXPECT_EQ(save(std::nullopt, true), false);
    // A status that is present locks the script. The save is refused, but its completion still
    // runs, so save() does not wait for its timeout.
    seam(*model).setFileStatus(QStringLiteral("Opening project…"));
    EXPECT_EQ(save(std::nullopt), false);
}

TEST_F(ProjectDocumentsTest, ASaveReportsChangesMadeWhileItRan)
{
    const QString path = files_.file(QStringLiteral("Changing.kestrava"));
    std::optional<bool> finished;
    // The change comes once the save has taken its snapshot.
    QObject context;
    QObject::connect(model.model.get(), &VudovaModel::notified, &context, [&](const EditorChanges& changes) {
        if (changes.contains(EditorProperty::fileStatus) && model->fileStatus())
            model->setPrompt(QStringLiteral("Changed while saving"));
    });
    model->saveProject(QUrl::fromLocalFile(path), [&](bool ok) { finished = ok; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.has_value(); }, 60000));
    // false does not mean a failed write here, as there is no file error. It says that the saved
    // project, which still has the old prompt, is no longer what the model holds.
    EXPECT_EQ(finished, false);
    EXPECT_EQ(model->fileError(), std::nullopt);
    EXPECT_EQ(model->savedProject()->scenario, VudovaModel::sampleScenario);
    EXPECT_TRUE(model->hasChanges());
}

TEST_F(ProjectDocumentsTest, AFailedSaveKeepsTheFile)
{
    std::optional<bool> finished;
    // Saving does not create the missing folder.
    model->saveProject(QUrl::fromLocalFile(files_.file(QStringLiteral("missing/New.kestrava"))),
        [&](bool ok) { finished = ok; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.has_value(); }, 60000));
    EXPECT_EQ(finished, false);
    EXPECT_EQ(model->fileError(), QStringLiteral("The file or its folder doesn’t exist."));
    // The file URL stays empty, so the next save without a path asks again instead of trying the
    // same place.
    EXPECT_EQ(model->fileURL(), std::nullopt);
    EXPECT_EQ(model->savedProject(), std::nullopt);
}

TEST_F(ProjectDocumentsTest, AnIsolatedSessionKeepsNoRecentList)
{
    ModelFixture isolated;
    isolated->openProject(QUrl::fromLocalFile(written(webProject(), QStringLiteral("Web.kestrava"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !isolated->fileStatus(); }, 60000));
    EXPECT_TRUE(isolated->recentFiles().empty());
    // The plain model is checked as well: nothing of the isolated session may reach its list.
    EXPECT_TRUE(model->recentFiles().empty());
}

TEST_F(ProjectDocumentsTest, ChoosingAProjectAsksForOneFile)
{
    model.dialogs->answers = {files_.file(QStringLiteral("Picked.kestrava"))};
    std::vector<QUrl> picked;
    const auto pick = [&picked](const QUrl& url) { picked.push_back(url); };
    model->chooseProject(pick);
    // The pick arrives through the event loop, so both the question and the answer are waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.dialogs->asked.size() == 1u && !picked.empty(); }, 5000));
    EXPECT_EQ(picked, std::vector{QUrl::fromLocalFile(files_.file(QStringLiteral("Picked.kestrava")))});
    EXPECT_EQ(model.dialogs->asked[0].filters, QStringList{QStringLiteral("Kestrava project (*.kestrava)")});
    // No reply is left, so this one is cancelled and must not call `pick`.
    model->chooseProject(pick);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.dialogs->asked.size() == 2u; }, 5000));
    // Gives a pick that is still queued the chance to arrive before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(picked.size(), 1u);
}

} // namespace
