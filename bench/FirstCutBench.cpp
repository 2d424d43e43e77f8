// First-cut render of the sample project's take through the editor model (1920x1080, 30 frames per second,
// drawn and encoded), next to a plain H.264 encode of the same number of the cut's own frames with the same
// settings, fed as ready pictures. Reports both rates and their ratio.
// Run from the build folder with KESTRAVA_RESOURCES=Resources.

#include "PlainEncode.h"
#include "StillModel.h"
#include "model/Scratch.h"
#include "platform/media/FrameReader.h"
#include "platform/media/MediaComposition.h"

#include <QGuiApplication>

#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

using namespace kestrava;
using Wall = std::chrono::steady_clock;

// Seconds to encode `frames` frames made of the cut's first eight pictures, ready before the clock starts.
double plainEncodeSeconds(const QString& cut, const QString& to, int frames)
{
    std::vector<VideoPicture> finished;
    SequentialFrameReader reader(MediaFile{cut});
    for (int i = 0; i < 8; ++i)
        if (const auto frame = reader.next())
            finished.emplace_back(frame->image);
    return bench::plainEncodeSeconds(finished, QSize(1920, 1080), 30, frames, to);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    VudovaModel model(SpeechClient{}, MusicClient{}, bench::stillCollaborators());
    model.start();
    if (!model.recording()) {
        std::fprintf(stderr, "The sample project's media is missing.\n");
        return 1;
    }
    const auto start = Wall::now();
    model.renderFirstCut();
    while (model.renderingCut())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    const double rendered = std::chrono::duration<double>(Wall::now() - start).count();
    if (!model.firstCutURL()) {
        std::fprintf(stderr, "The first cut failed.\n");
        return 1;
    }
    const int frames = static_cast<int>(std::lround(model.recording()->duration * 30));
    const double plain = plainEncodeSeconds(
        model.firstCutURL()->toLocalFile(), Scratch::file(QStringLiteral("plain"), QStringLiteral("mp4")), frames);
    std::printf("first cut of the sample take, %d frames at 1920x1080, 30 fps: %.1f frames/s\n", frames,
        frames / rendered);
    std::printf("plain H.264 encode of the same frames, same settings: %.1f frames/s\n", frames / plain);
    std::printf("first cut speed / encoder limit: %.2f\n", plain / rendered);
    Scratch::remove();
    return 0;
}
