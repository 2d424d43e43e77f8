// Runs one case of cases/ (named by KESTRAVA_E2E_CASE) against the kestrava program and checks everything its
// probes name. How to add a case: README.md.

#include "CaseRun.h"
#include "LoopbackFakes.h"
#include "model/ProjectFile.h"
#include "support/TempDir.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace kestrava;
using namespace kestrava::test;

namespace {

QStringList strings(const QJsonValue& value)
{
    // A missing or non-array value gives an empty list, so a probe that a case leaves out asks for
    // nothing.
    QStringList list;
    for (const QJsonValue& item : value.toArray())
        list.append(item.toString());
    return list;
}

QString textOf(const QString& path)
{
    QFile file(path);
    // An unreadable file counts as empty text, so a case without expected.txt expects no output.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList linesOf(const QString& text)
{
    // "a\nb\n" splits into "a", "b" and an empty piece, which is dropped. Blank lines elsewhere
    // stay, and empty text gives no lines at all.
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

// A golden line matches exactly, except that "$*" stands for any text.
bool matches(const QString& golden, const QString& line)
{
    if (!golden.contains(QStringLiteral("$*")))
        return golden == line;
    // The pieces around "$*" are escaped and joined with ".*", so "took $* ms (ok)" accepts "took
    // 12 ms (ok)" and its brackets stay literal. Anchoring makes the pattern cover the whole line.
    QStringList pieces = golden.split(QStringLiteral("$*"));
    for (QString& piece : pieces)
        piece = QRegularExpression::escape(piece);
    return QRegularExpression(QRegularExpression::anchoredPattern(pieces.join(QStringLiteral(".*"))))
        .match(line)
        .hasMatch();
}

// Compares standard output line by line with expected.txt. Golden lines that start with "## " are
// notes and are skipped; the printed text is masked first, so the golden file can hold "$DIR",
// "$SITE" and "$ID".
void expectOutput(const CaseRun& run)
{
    QStringList golden;
    for (const QString& line : linesOf(textOf(QDir(run.folder).filePath(QStringLiteral("expected.txt")))))
        if (!line.startsWith(QStringLiteral("## ")))
            golden.append(line);
    const QStringList printed = linesOf(run.masked(QString::fromUtf8(run.out)));
    const QString both = QStringLiteral("\n--- expected\n") + golden.join(u'\n') + QStringLiteral("\n--- printed\n")
        + printed.join(u'\n');
    // The counts must agree before the loop, which indexes both lists by the same number. On
    // failure this leaves the function, but the test goes on with its other probes.
    ASSERT_EQ(printed.size(), golden.size()) << both.toStdString();
    for (qsizetype i = 0; i < golden.size(); ++i)
        EXPECT_TRUE(matches(golden[i], printed[i])) << "line " << i + 1 << both.toStdString();
}

void expectPicture(const CaseRun& run, const QJsonObject& probe)
{
    const QString file = probe.value(QStringLiteral("file")).toString();
    SCOPED_TRACE(file.toStdString());
    const QImage picture(run.path(file));
    ASSERT_FALSE(picture.isNull()) << "no picture";
    if (probe.contains(QStringLiteral("size"))) {
        const QJsonArray size = probe.value(QStringLiteral("size")).toArray();
        EXPECT_EQ(picture.size(), QSize(size[0].toInt(), size[1].toInt()));
    }
    for (const QJsonValue& value : probe.value(QStringLiteral("colors")).toArray()) {
        const QJsonObject color = value.toObject();
        const QJsonArray at = color.value(QStringLiteral("at")).toArray();
        const QColor want(color.value(QStringLiteral("color")).toString());
        // The three channel differences are added up and compared with this limit. Wanting #102030
        // and seeing #182838 gives 8 + 8 + 8 = 24, which just passes by default.
        const int tolerance = color.value(QStringLiteral("tolerance")).toInt(24);
        const QColor seen = picture.pixelColor(at[0].toInt(), at[1].toInt());
        EXPECT_LE(std::abs(seen.red() - want.red()) + std::abs(seen.green() - want.green())
                + std::abs(seen.blue() - want.blue()),
            tolerance)
            << "at " << at[0].toInt() << "," << at[1].toInt() << " seen " << seen.name().toStdString();
    }
    // A region that is not one colour: something was drawn there.
    for (const QJsonValue& value : probe.value(QStringLiteral("varied")).toArray()) {
        const QJsonArray r = value.toArray();
        // Clipped to the picture, so pixelColor() is never asked for a point outside it.
        const QRect region = QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt()) & picture.rect();
        // Both start at the opposite extreme, so the first pixel sets them. A region wholly
        // outside the picture leaves 0 - 765, and the check below fails.
        int low = 255 * 3, high = 0;
        // Every second pixel in each direction is read. The sums of the channels must spread by
        // more than 48 out of a possible 765.
        for (int y = region.top(); y <= region.bottom(); y += 2)
            for (int x = region.left(); x <= region.right(); x += 2) {
                const QColor c = picture.pixelColor(x, y);
                low = std::min(low, c.red() + c.green() + c.blue());
                high = std::max(high, c.red() + c.green() + c.blue());
            }
        EXPECT_GT(high - low, 48) << "region " << region.x() << "," << region.y() << " is uniform";
    }
}

void expectProject(const CaseRun& run, const QJsonObject& probe)
{
    const QString file = probe.value(QStringLiteral("file")).toString();
    SCOPED_TRACE(file.toStdString());
    ProjectFile project;
    try {
        project = ProjectFile::readBlocking(run.path(file));
    } catch (const std::exception& error) {
        // FAIL() returns from this function, so the checks below run on a project that was really
        // read.
        FAIL() << "the saved project does not reopen: " << error.what();
    }
    if (probe.contains(QStringLiteral("scenes"))) {
        EXPECT_EQ(int(project.script.steps.size()), probe.value(QStringLiteral("scenes")).toInt());
    }
    if (probe.contains(QStringLiteral("captions"))) {
        QStringList captions;
        // A step without a caption adds an empty string, which keeps the list in line with the
        // scenes.
        for (const DemoStep& step : project.script.steps)
            captions.append(step.caption.value_or(QString()));
        EXPECT_EQ(captions, strings(probe.value(QStringLiteral("captions"))));
    }
    if (probe.contains(QStringLiteral("durations"))) {
        const QJsonArray durations = probe.value(QStringLiteral("durations")).toArray();
        // Guards the loop below, which indexes the steps by the position in the probe's array.
        ASSERT_EQ(qsizetype(project.script.steps.size()), durations.size());
        for (qsizetype i = 0; i < durations.size(); ++i)
            EXPECT_NEAR(project.script.steps[std::size_t(i)].duration, durations[i].toDouble(), 1e-9) << i;
    }
}

// Declared ahead because expectMovie() hands over to it before its definition.
void expectSound(const CaseRun& run, const QJsonObject& probe);

// A written movie as ffprobe reads it, decoding every picture of its first video stream.
void expectMovie(const CaseRun& run, const QJsonObject& probe)
{
    const QString file = probe.value(QStringLiteral("file")).toString();
    SCOPED_TRACE(file.toStdString());
    QProcess probing;
    // -count_frames makes ffprobe decode the stream and fill in nb_read_frames, so the count comes
    // from the pictures themselves and not from the file's header.
    probing.start(QStringLiteral("ffprobe"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
            QStringLiteral("-select_streams"), QStringLiteral("v:0"), QStringLiteral("-show_entries"),
            QStringLiteral("stream=codec_name,width,height,avg_frame_rate,nb_read_frames"), QStringLiteral("-of"),
            QStringLiteral("json"), run.path(file)});
    ASSERT_TRUE(probing.waitForFinished(120000));
    ASSERT_EQ(probing.exitCode(), 0) << probing.readAllStandardError().toStdString();
    const QJsonArray streams
        = QJsonDocument::fromJson(probing.readAllStandardOutput()).object().value(QStringLiteral("streams")).toArray();
    // A file without a video stream gives an empty array and stops here, before the first element
    // is used.
    ASSERT_EQ(streams.size(), 1);
    const QJsonObject stream = streams[0].toObject();
    if (probe.contains(QStringLiteral("codec"))) {
        EXPECT_EQ(
            stream.value(QStringLiteral("codec_name")).toString(), probe.value(QStringLiteral("codec")).toString());
    }
    if (probe.contains(QStringLiteral("size"))) {
        const QJsonArray size = probe.value(QStringLiteral("size")).toArray();
        EXPECT_EQ(stream.value(QStringLiteral("width")).toInt(), size[0].toInt());
        EXPECT_EQ(stream.value(QStringLiteral("height")).toInt(), size[1].toInt());
    }
    if (probe.contains(QStringLiteral("fps"))) {
        // ffprobe writes the rate as a fraction: "30000/1001" is 29.970, which a probe of 29.97
        // accepts.
        const QStringList rate = stream.value(QStringLiteral("avg_frame_rate")).toString().split(u'/');
        ASSERT_EQ(rate.size(), 2);
        EXPECT_NEAR(rate[0].toDouble() / rate[1].toDouble(), probe.value(QStringLiteral("fps")).toDouble(), 0.01);
    }
    if (probe.contains(QStringLiteral("frames"))) {
        // nb_read_frames is a string in ffprobe's JSON, so it has to be read as text and then
        // converted; toInt() on the JSON value itself would give 0.
        EXPECT_EQ(stream.value(QStringLiteral("nb_read_frames")).toString().toInt(),
            probe.value(QStringLiteral("frames")).toInt());
    }
    // Length and sound need a second ffprobe run, because the one above selects the first video
    // stream and would not list the audio.
    if (probe.contains(QStringLiteral("duration")) || probe.contains(QStringLiteral("sound")))
        expectSound(run, probe);
}

// The streams and length of a written movie and, for "sound", its audio stream's codec and loudest sample (dB).
void expectSound(const CaseRun& run, const QJsonObject& probe)
{
    const QString file = run.path(probe.value(QStringLiteral("file")).toString());
    QProcess probing;
    probing.start(QStringLiteral("ffprobe"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
            QStringLiteral("format=duration:stream=codec_type,codec_name"), QStringLiteral("-of"),
            QStringLiteral("json"), file});
    ASSERT_TRUE(probing.waitForFinished(60000));
    const QJsonObject read = QJsonDocument::fromJson(probing.readAllStandardOutput()).object();
    if (probe.contains(QStringLiteral("duration"))) {
        // This is the container's length in seconds, also written as a string, with a tenth of a
        // second allowed either way.
        EXPECT_NEAR(
            read.value(QStringLiteral("format")).toObject().value(QStringLiteral("duration")).toString().toDouble(),
            probe.value(QStringLiteral("duration")).toDouble(), 0.1);
    }
    if (!probe.contains(QStringLiteral("sound")))
        return;
    const QJsonObject sound = probe.value(QStringLiteral("sound")).toObject();
    QStringList audio;
    for (const QJsonValue& stream : read.value(QStringLiteral("streams")).toArray())
        if (stream.toObject().value(QStringLiteral("codec_type")).toString() == QLatin1String("audio"))
            audio.append(stream.toObject().value(QStringLiteral("codec_name")).toString());
    // Comparing whole lists asks for exactly one audio stream as well as the right codec: a silent
    // movie gives an empty list and a second track gives two entries.
    ASSERT_EQ(audio, QStringList{sound.value(QStringLiteral("codec")).toString()});
    QProcess measuring;
    // volumedetect reports through ffmpeg's log on standard error, so the log level is left alone
    // here. The null output throws the decoded sound away, and -nostats keeps the progress lines
    // out of the text searched below.
    measuring.start(QStringLiteral("ffmpeg"),
        {QStringLiteral("-nostats"), QStringLiteral("-i"), file, QStringLiteral("-map"), QStringLiteral("0:a:0"),
            QStringLiteral("-af"), QStringLiteral("volumedetect"), QStringLiteral("-f"), QStringLiteral("null"),
            QStringLiteral("-")});
    ASSERT_TRUE(measuring.waitForFinished(60000));
    const QRegularExpressionMatch loudest
        = QRegularExpression(QStringLiteral("max_volume: (-?[0-9.]+) dB")).match(measuring.readAllStandardError());
    ASSERT_TRUE(loudest.hasMatch());
    // The levels are in dB, where 0 is full scale: a "loudest" of -20 accepts a measured -6.0 and
    // refuses -35.0. The limit is a floor, which shows that the track is not silent.
    EXPECT_GT(loudest.captured(1).toDouble(), sound.value(QStringLiteral("loudest")).toDouble());
}

// Every request of a "requests" probe with a "json" object has a JSON body holding those members.
void expectBodies(const LoopbackFakes& fakes, const QJsonObject& probe)
{
    // Members that the probe does not name are ignored. A body that is not a JSON object reads as
    // an empty one, so each expected member is then reported. With no matching request the loop
    // does nothing; the caller checks the count.
    const QJsonObject members = probe.value(QStringLiteral("json")).toObject();
    if (members.isEmpty())
        return;
    for (const RecordedRequest& request : fakes.requests(probe.value(QStringLiteral("fake")).toString(),
             probe.value(QStringLiteral("method")).toString().toStdString(),
             probe.value(QStringLiteral("path")).toString().toStdString())) {
        const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
        for (auto member = members.begin(); member != members.end(); ++member)
            EXPECT_EQ(body.value(member.key()), member.value()) << member.key().toStdString();
    }
}

} // namespace

// Reads the case's probes, starts the fakes, runs the program once and then goes through the
// probes one kind at a time. Most checks are expectations, so a single run can report several
// differences.
TEST(E2ECase, RunsAsItsFilesSay)
{
    const TempDir dir;
    CaseRun run;
    run.folder = qEnvironmentVariable("KESTRAVA_E2E_CASE");
    // Links in the temporary path are resolved, so that the folder as the program prints it
    // matches the text that masked() replaces.
    run.dir = QDir(dir.path()).canonicalPath();
    QFile probesFile(QDir(run.folder).filePath(QStringLiteral("probes.json")));
    ASSERT_TRUE(probesFile.open(QIODevice::ReadOnly)) << run.folder.toStdString();
    QJsonParseError error;
    run.probes = QJsonDocument::fromJson(probesFile.readAll(), &error).object();
    // Broken JSON would give an empty object, and with it the checks of pictures, movies, projects
    // and requests would silently have nothing to do.
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();

    // The fakes must be up before the program starts and stay alive afterwards, because the
    // requests they recorded are examined below.
    const LoopbackFakes fakes(strings(run.probes.value(QStringLiteral("fakes"))));
    run.run(fakes);

    // A case that names no status expects 0. The program's standard error is added to the message,
    // since it usually tells why the status differs.
    EXPECT_EQ(run.status, run.probes.value(QStringLiteral("status")).toInt(0)) << run.err.toStdString();
    // Standard error is compared as a whole after masking, so a case without a "stderr" probe
    // demands that nothing was written there.
    EXPECT_EQ(run.masked(QString::fromUtf8(run.err)).toStdString(),
        run.probes.value(QStringLiteral("stderr")).toString().toStdString());
    expectOutput(run);
    for (const QJsonValue& probe : run.probes.value(QStringLiteral("pictures")).toArray())
        expectPicture(run, probe.toObject());
    for (const QString& absent : strings(run.probes.value(QStringLiteral("absent"))))
        EXPECT_FALSE(QFile::exists(run.path(absent))) << absent.toStdString();
    for (const QJsonValue& value : run.probes.value(QStringLiteral("requests")).toArray()) {
        const QJsonObject request = value.toObject();
        // One request is expected by default; a count of 0 states that the program must not have
        // made that request.
        EXPECT_EQ(int(fakes
                          .requests(request.value(QStringLiteral("fake")).toString(),
                              request.value(QStringLiteral("method")).toString().toStdString(),
                              request.value(QStringLiteral("path")).toString().toStdString())
                          .size()),
            request.value(QStringLiteral("count")).toInt(1))
            << request.value(QStringLiteral("path")).toString().toStdString();
        expectBodies(fakes, request);
    }
    for (const QJsonValue& probe : run.probes.value(QStringLiteral("projects")).toArray())
        expectProject(run, probe.toObject());
    for (const QJsonValue& probe : run.probes.value(QStringLiteral("movies")).toArray())
        expectMovie(run, probe.toObject());
    // Copies the run's pictures to a folder that outlasts the temporary one. Older pictures of the
    // same name are removed first because QFile::copy() does not overwrite.
    if (const QString keep = qEnvironmentVariable("KESTRAVA_E2E_KEEP"); !keep.isEmpty()) {
        QDir().mkpath(keep);
        for (const QString& picture : QDir(run.dir).entryList({QStringLiteral("*.png")}, QDir::Files)) {
            QFile::remove(QDir(keep).filePath(picture));
            QFile::copy(QDir(run.dir).filePath(picture), QDir(keep).filePath(picture));
        }
    }
    // The run's XDG_CACHE_HOME is its own cache folder, so entries found here come from this run.
    // A folder that was never created also gives an empty list and passes.
    EXPECT_TRUE(QDir(QDir(run.dir).filePath(QStringLiteral("cache/kestrava")))
                    .entryList({QStringLiteral("morvane-*")}, QDir::AllEntries)
                    .isEmpty())
        << "the run removes its scratch folder";
}
