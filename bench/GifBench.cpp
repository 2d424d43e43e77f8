// Animated GIF of a 15 s project at 960x540, 20 frames per second: our writer against FFmpeg's two-pass
// palettegen + paletteuse on the same frames (the `ffmpeg` program), as ratios of CPU time and bytes, with the
// SSIM of each against the frames.

#include "BadgeScript.h"
#include "ProcessTime.h"
#include "RecordedPage.h"
#include "model/Scratch.h"
#include "platform/gif/GifWriter.h"
#include "render/VudovaScene.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QProcess>

#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

using namespace kestrava;

// Both encoders get the same work from these constants: 15 s at 20 frames per second is 300 frames
// of 960x540. Raw video has no header, so the size and rate passed to ffmpeg must come from here
// too.
constexpr int fps = 20;
constexpr double seconds = 15;
const QSize canvas(960, 540);
const QSize viewport(1440, 810);

// The frames of a project drawn the way an export draws them: underlay, the recorded page under the camera
// (a page that paints ten times a second), pointer, captions and badges over it.
class Frames {
public:
    Frames()
    {
        Recording recording;
        recording.duration = seconds;
        recording.viewport = QSizeF(viewport);
        // Sixty events a second give 900 in all, with the flag set on every 120th, so once every
        // two seconds. The path stays within the viewport: x between 200 and 1200, y between 200
        // and 600.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
            recording.events.push_back({i / 60.0, {700 + 500 * std::sin(i / 90.0), 400 + 200 * std::cos(i / 70.0)},
                i % 120 == 0, std::nullopt});
        scene_ = std::make_shared<const VudovaScene>(bench::badgeScript(3, seconds / 3), VudovaSettings{}, recording,
            std::vector<ZoomRegion>{}, QSizeF(canvas), false, std::vector<InteractionEvent>{});
        underlay_ = QImage(canvas, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it is cleared before anything is painted on it.
        underlay_.fill(Qt::transparent);
        QPainter painter(&underlay_);
        scene_->drawUnderlay(painter);
    }

    static int count() { return static_cast<int>(seconds * fps); }

    QImage frame(int index) const
    {
        const double time = static_cast<double>(index) / fps;
        // The copy shares its pixels with the underlay until the painter opens on it and detaches
        // it, so the underlay drawn once in the constructor stays clean for the next frame.
        QImage canvas = underlay_;
        QPainter painter(&canvas);
        // The page changes ten times a second and the film runs at twenty, so frames come in
        // pairs: frames 4 and 5, at 0.20 s and 0.25 s, both show page 2.
        scene_->drawContent(bench::recordedPage(static_cast<int>(time * 10)), time, painter);
        scene_->drawOverlay(time, painter);
        painter.end();
        return canvas;
    }

private:
    std::shared_ptr<const VudovaScene> scene_;
    QImage underlay_;
};

// The system counts a child here only once it has ended and been waited for, and adds up all such
// children. Callers therefore take the difference of two readings, the second after the wait.
double childSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Structural similarity of the luma of two pictures, over 8x8 windows four pixels apart.
double ssim(const QImage& a, const QImage& b)
{
    const auto luma = [](const QImage& image, int x, int y) {
        const QRgb p = image.pixel(x, y);
        return 0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p);
    };
    // The usual SSIM constants for 8-bit levels, (0.01 * 255)^2 and (0.03 * 255)^2. They keep the
    // division defined where both windows are flat black.
    constexpr double c1 = 6.5025, c2 = 58.5225;
    double total = 0;
    int windows = 0;
    // The bounds come from the first picture, so the second must be at least as large, and both
    // need 8 pixels each way for one window to exist.
    for (int y = 0; y + 8 <= a.height(); y += 4)
        for (int x = 0; x + 8 <= a.width(); x += 4) {
            double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
            for (int j = 0; j < 8; ++j)
                for (int i = 0; i < 8; ++i) {
                    const double p = luma(a, x + i, y + j), q = luma(b, x + i, y + j);
                    sa += p, sb += q, saa += p * p, sbb += q * q, sab += p * q;
                }
            const double ma = sa / 64, mb = sb / 64;
            // Variance is the mean of the squares less the square of the mean. For equal windows
            // the covariance equals both variances, and the term below comes to 1.
            const double va = saa / 64 - ma * ma, vb = sbb / 64 - mb * mb, cov = sab / 64 - ma * mb;
            total += (2 * ma * mb + c1) * (2 * cov + c2) / ((ma * ma + mb * mb + c1) * (va + vb + c2));
            ++windows;
        }
    return total / windows;
}

// Mean SSIM of a GIF's frames against the drawn ones, every fifth frame.
double gifSsim(const QString& gif, const Frames& frames)
{
    QImageReader reader(gif, "gif");
    double total = 0;
    int counted = 0;
    for (int i = 0; i < Frames::count(); ++i) {
        // Reading moves on to the next picture, so skipped frames are read too; otherwise picture
        // i would no longer line up with drawn frame i.
        const QImage shown = reader.read();
        if (i % 5 || shown.isNull())
            continue;
        total
            += ssim(frames.frame(i).convertToFormat(QImage::Format_RGB32), shown.convertToFormat(QImage::Format_RGB32));
        ++counted;
    }
    return counted ? total / counted : 0;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString folder = Scratch::directory();
    const Frames frames;

    // Ours; drawing is timed apart and taken off.
    double drawing = bench::processSeconds();
    // This dry pass draws and prepares every frame and drops the result, so the figure for our
    // writer leaves out both and covers appending and finishing.
    for (int i = 0; i < Frames::count(); ++i)
        GifWriter::prepared(frames.frame(i));
    drawing = bench::processSeconds() - drawing;
    const QString ours = folder + QStringLiteral("/ours.gif");
    double oursSeconds = bench::processSeconds();
    {
        GifWriter writer(ours, canvas, GifWriter::delayFor(fps));
        for (int i = 0; i < Frames::count(); ++i)
            writer.append(GifWriter::prepared(frames.frame(i)));
        writer.finish();
    }
    oursSeconds = bench::processSeconds() - oursSeconds - drawing;

    // FFmpeg, fed the same decoded frames as raw B, G, R, A pictures.
    const QString theirs = folder + QStringLiteral("/ffmpeg.gif");
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const double childBefore = childSeconds();
    ffmpeg.start(QStringLiteral("ffmpeg"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("rawvideo"),
            QStringLiteral("-pix_fmt"), QStringLiteral("bgra"), QStringLiteral("-s"),
            QStringLiteral("%1x%2").arg(canvas.width()).arg(canvas.height()), QStringLiteral("-r"),
            QString::number(fps), QStringLiteral("-i"), QStringLiteral("-"), QStringLiteral("-vf"),
            QStringLiteral("split[a][b];[a]palettegen[p];[b][p]paletteuse"), QStringLiteral("-y"), theirs});
    if (!ffmpeg.waitForStarted()) {
        std::fprintf(stderr, "the ffmpeg program is needed\n");
        return 1;
    }
    for (int i = 0; i < Frames::count(); ++i) {
        // On a little-endian machine this format lies in memory as B, G, R, A, and the conversion
        // also undoes the premultiplied alpha.
        const QImage bgra = frames.frame(i).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < bgra.height(); ++y) {
            ffmpeg.write(reinterpret_cast<const char*>(bgra.constScanLine(y)), bgra.width() * 4);
            // Waiting after each row keeps the 622 MB of raw frames from piling up in the
            // process's write buffer.
            ffmpeg.waitForBytesWritten(-1);
        }
    }
    // End of input lets palettegen emit its palette, which paletteuse waits for. The wait then has
    // no time limit and collects the child, without which its CPU time would not be counted.
    ffmpeg.closeWriteChannel();
    ffmpeg.waitForFinished(-1);
    const double theirSeconds = childSeconds() - childBefore;

    const double ourBytes = static_cast<double>(QFileInfo(ours).size());
    const double theirBytes = static_cast<double>(QFileInfo(theirs).size());
    const double ourSsim = gifSsim(ours, frames);
    const double theirSsim = gifSsim(theirs, frames);
    std::printf("GIF of %d frames at %dx%d\n", static_cast<int>(seconds * fps), canvas.width(), canvas.height());
    std::printf("ours:   %.2f s CPU, %.2f MB, SSIM %.4f\n", oursSeconds, ourBytes / 1e6, ourSsim);
    std::printf("ffmpeg: %.2f s CPU, %.2f MB, SSIM %.4f\n", theirSeconds, theirBytes / 1e6, theirSsim);
    std::printf("ours / ffmpeg: CPU %.2f (goal <= 3), bytes %.2f (goal < 1), SSIM %+.4f (goal >= 0)\n",
        oursSeconds / theirSeconds, ourBytes / theirBytes, ourSsim - theirSsim);
    Scratch::remove();
    return 0;
}
