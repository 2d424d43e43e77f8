#pragma once

#include "capture/WalkthroughEdit.h"
#include "platform/media/VideoWriter.h"
#include "support/ButtonPicture.h"

#include <QImage>
#include <QUuid>

#include <vector>

namespace kestrava::test {

// A window take's movie at 10 fps, pictures at twice the viewport's points: white, with a labelled button
// drawn around `button` (points) for the whole take when `label` is given.
inline QString writeTakeMovie(const QString& path, double seconds, QSizeF viewport, const QString& label = {},
    QPointF button = {})
{
    constexpr int fps = 10;
    const QSize pixels = (viewport * 2).toSize();
    const int frames = int(seconds * fps);
    VideoWriter writer(path, VideoEncoderSettings{pixels.width(), pixels.height(), fps, 2'000'000, 30, false});
    for (int frame = 0; frame < frames; ++frame) {
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        if (!label.isEmpty()) {
            QPainter p(&image);
            drawButton(p, QRectF(button.x() * 2 - 60, button.y() * 2 - 24, 120, 48), label);
        }
        writer.append(image, frame);
    }
    writer.finish(frames);
    return path;
}

// A take of `movie` cut into scenes at `clicks` (take times, at `point`).
inline WalkthroughEdit takeOf(const QString& movie, double seconds, CaptureSource::Kind kind, AspectRatio aspect,
    QSizeF viewport, const std::vector<double>& clicks = {}, QPointF point = {100, 100})
{
    Recording take;
    take.rawURL = QUrl::fromLocalFile(movie);
    take.duration = seconds;
    take.viewport = viewport;
    for (const double time : clicks)
        take.events.push_back(InteractionEvent{time, point, true, std::nullopt});
    const CaptureSource source{kind, QStringLiteral("Board"), QUuid::createUuid()};
    return *WalkthroughEdit::make(take, source, aspect, false, {});
}

} // namespace kestrava::test
