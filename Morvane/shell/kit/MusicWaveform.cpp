#include "shell/kit/MusicWaveform.h"

#include "model/MusicTrack.h"
#include "platform/media/AudioPeaks.h"
#include "shell/Theme.h"
#include "shell/kit/Paint.h"
#include "shell/kit/WaveformBars.h"

#include <QPainter>
#include <QPointer>

namespace kestrava {

namespace {

constexpr double sideInset = 4;
constexpr double plateRadius = 6;

} // namespace

MusicWaveform::MusicWaveform(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void MusicWaveform::setTrack(const MusicTrack& track, double videoDuration)
{
    music_ = track.info.duration;
    video_ = videoDuration;
    volume_ = track.info.volume;
    enabled_ = track.info.enabled;
    if (track.url != file_) {
        file_ = track.url;
        load(file_, WaveformBars::binCount(music_));
    }
    update();
}

void MusicWaveform::load(const QUrl& file, int bins)
{
    const QPointer<MusicWaveform> self(this);
    loading_.start([self, path = file.toLocalFile(), bins](std::stop_token token) -> QCoro::Task<void> {
        std::vector<float> levels = co_await AudioPeaks::load(path, bins, token);
        if (token.stop_requested() || !self)
            co_return;
        self->levels_ = std::move(levels);
        self->update();
        Q_EMIT self->loaded();
    });
}

double MusicWaveform::opacity() const
{
    return enabled_ && volume_ > 0 ? 1.0 : 0.35;
}

void MusicWaveform::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity());
    const QRectF plate = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(withOpacity(Theme::voice(), 0.28), 1));
    painter.setBrush(withOpacity(Theme::voice(), 0.1));
    painter.drawRoundedRect(plate, plateRadius, plateRadius);

    const QSizeF canvas(width() - 2 * sideInset, height());
    const std::vector<QRectF> bars = WaveformBars::bars(levels_, canvas, music_, video_);
    if (bars.empty())
        return;
    painter.translate(sideInset, 0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(Theme::voice(), 0.82));
    painter.drawPath(WaveformBars::path(bars));
}

} // namespace kestrava
