/*
 * Lays out and paints the microphone take's boxes, and loads the peaks their waveforms need. Each
 * refresh rebuilds the boxes from the model, but a new read starts only when the take's URL
 * differs from the one last requested. The read's result comes back through a guarded pointer and
 * is matched against that URL before it is stored and painted.
 */
#include "panels/timeline/MicrophoneTrack.h"

#include "editor/VudovaModel.h"
#include "panels/timeline/TimelineGeometry.h"
#include "platform/media/AudioPeaks.h"
#include "shell/Theme.h"
#include "shell/kit/Fonts.h"
#include "shell/kit/Paint.h"
#include "shell/kit/RefreshHub.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace kestrava {

namespace {

// Parameters are taken by value because a coroutine keeps them in its own frame across the await;
// references could dangle by then.
QCoro::Task<void> readPeaks(QPointer<MicrophoneTrack> lane, QString path, int bins,
    std::function<void(std::vector<float>)> done, std::stop_token token)
{
    std::vector<float> peaks = co_await AudioPeaks::load(std::move(path), bins, token);
    // Both can change during the await: the read may be cancelled or the widget destroyed. This
    // test is also what lets the callback use the pointer without checking it.
    if (!token.stop_requested() && lane)
        done(std::move(peaks));
}

} // namespace

MicrophoneTrack::MicrophoneTrack(VudovaModel& model, RefreshHub& hub, QWidget& canvas)
    : QWidget(&canvas)
    , model_(&model)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QStringLiteral("Original microphone audio"));
    using P = EditorProperty;
    // A settings change affects just the opacity here, so a repaint is enough and the boxes stay.
    hub.watch(this, {{P::settings}}, [this] { update(); });
}

void MicrophoneTrack::place(double scale)
{
    scale_ = scale;
    refresh();
}

void MicrophoneTrack::refresh()
{
    // Cleared before the checks, so a model without a microphone take leaves no old boxes to
    // paint.
    boxes_.clear();
    if (!model_ || !model_->recording() || !model_->recording()->microphone)
        return;
    const Recording& take = *model_->recording();
    const MicrophoneTake& mic = *take.microphone;
    const TrackBand band = TimelineGeometry::band(TrackRow::voice);
    setGeometry(int(TimelineGeometry::inset), int(band.y), TimelineGeometry::points(scale_ * model_->duration()),
        int(band.height));
    boxes_ = MicrophoneLane::boxes(take, mic, model_->script(), scale_);
    takeDuration_ = mic.duration;
    if (mic.url != loading_) {
        // Recorded before the read starts, so later refreshes for the same file, such as a new
        // scale, do not read it again.
        loading_ = mic.url;
        // The old file's peaks must not appear under the new boxes; until the read ends, boxes are
        // painted without bars.
        peaks_.clear();
        const QPointer<MicrophoneTrack> self(this);
        const QUrl url = mic.url;
        const int bins = MicrophoneLane::bins(mic.duration);
        reading_.start([self, url, bins](std::stop_token token) {
            return readPeaks(
                self, url.toLocalFile(), bins,
                [self, url](std::vector<float> peaks) { self->loaded(url, std::move(peaks)); }, std::move(token));
        });
    }
    update();
}

void MicrophoneTrack::loaded(const QUrl& url, std::vector<float> peaks)
{
    // Drops a result for a file that is no longer the one wanted.
    if (url != loading_)
        return;
    peaks_ = std::move(peaks);
    update();
}

void MicrophoneTrack::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (model_ && !model_->settings().voiceEnabled)
        painter.setOpacity(0.35);
    const QFont font = Fonts::text(11.5, QFont::Medium);
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    for (const MicrophoneLane::Box& box : boxes_) {
        const QRectF frame(box.x, 0, box.width, height());
        QPainterPath shape;
        shape.addRoundedRect(frame, 6, 6);
        painter.save();
        painter.setClipPath(shape);
        painter.fillPath(shape, withOpacity(Theme::voice(), 0.12));
        const QRectF content = frame.adjusted(6, 4, -6, -4);
        const bool text = !box.text.isEmpty() && box.width > 50;
        // The transcript line takes its height plus one point from the waveform, so the two do not
        // overlap.
        const double waveHeight = content.height() - (text ? metrics.height() + 1 : 0);
        const QPainterPath bars
            = MicrophoneLane::bars(box, peaks_, takeDuration_, QSizeF(content.width(), std::max(waveHeight, 0.0)));
        painter.fillPath(bars.translated(content.topLeft()), withOpacity(Theme::voice(), 0.82));
        if (text) {
            painter.setPen(Theme::voice());
            painter.drawText(QPointF(content.left(), content.bottom() - metrics.descent()),
                metrics.elidedText(box.text, Qt::ElideRight, content.width()));
        }
        // Ends the clip before the outline is drawn, so the rounded shape does not cut its edge.
        painter.restore();
        painter.setPen(QPen(withOpacity(Theme::voice(), 0.3), 1));
        painter.setBrush(Qt::NoBrush);
        // The half-point inset keeps the 1-point stroke wholly inside the box.
        painter.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 5.5, 5.5);
    }
}

} // namespace kestrava
