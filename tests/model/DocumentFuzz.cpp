// libFuzzer target over the project document reader: any bytes must give a project or one of the
// reader's errors, never a crash, a leak or a scratch file left behind.
#include "model/ProjectFile.h"
#include "platform/media/AudioFileWriter.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <exception>

using namespace kestrava;

namespace {

QString input;

void writeSeeds(const QString& folder)
{
    QDir().mkpath(folder);
    ProjectFile project;
    project.script.url = QUrl(QStringLiteral("https://example.com"));
    DemoStep first;
    first.duration = 2;
    DemoStep second;
    second.action = StepAction::Click{QStringLiteral("Sign up")};
    second.duration = 3;
    project.script.steps = {first, second};
    ZoomRegion region;
    region.stepID = second.id;
    region.start = 2.5;
    region.end = 5;
    project.regions = {region};
    project.writeBlocking(folder + QStringLiteral("/web.kestrava"));

    // The medium lives outside the corpus folder: only documents go in there.
    const QString line = QDir::tempPath() + QStringLiteral("/kestrava-fuzz-line.caf");
    writeAudioFile(line, AudioFileKind::floatCaf, PcmBuffer{44100, 1, std::vector<float>(4410, 0.1f)});
    VoiceClip clip;
    clip.stepID = first.id;
    clip.text = QStringLiteral("Hello");
    clip.url = QUrl::fromLocalFile(line);
    clip.duration = 0.1;
    project.voice[first.id] = clip;
    project.writeBlocking(folder + QStringLiteral("/voiced.kestrava"));
    QFile::remove(line);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    input = QDir::tempPath() + QStringLiteral("/kestrava-fuzz-") + QString::number(Scratch::processID())
        + QStringLiteral(".kestrava");
    if (const char* seeds = std::getenv("KESTRAVA_FUZZ_SEEDS"))
        writeSeeds(QString::fromLocal8Bit(seeds));
    Scratch::directory(); // made before the exit handler, so it is destroyed after it
    std::atexit([] {
        QFile::remove(input);
        Scratch::remove();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    try {
        const ProjectFile project = ProjectFile::readBlocking(input);
    } catch (const std::exception&) {
    }
    if (!QDir(Scratch::directory()).isEmpty(QDir::Files))
        std::abort(); // a scratch file outlived the project that owned it
    return 0;
}
