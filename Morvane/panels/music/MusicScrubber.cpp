/*
 * Draws the playhead over a waveform and turns presses and drags into seeks. Both children let the
 * mouse through, so the scrubber itself receives the events. The position is not stored:
 * playheadX() computes it from the model at each paint, so a playhead change only needs a repaint
 * of the line.
 */
#include "panels/music/MusicScrubber.h"

#include "editor/VudovaModel.h"
#include "shell/Theme.h"
#include "shell/kit/MusicWaveform.h"
#include "shell/kit/RefreshHub.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace kestrava {

namespace {

constexpr double lineWidth = 1.5;

// The playhead line, laid over the waveform; it takes no clicks.
class PlayheadLine : public QWidget {
public:
    PlayheadLine(const MusicScrubber& scrubber, QWidget* parent)
        : QWidget(parent)
        , scrubber_(scrubber)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Centred on the playhead: at x = 100 the line covers 99.25 to 100.75.
        painter.fillRect(QRectF(scrubber_.playheadX() - lineWidth / 2, 0, lineWidth, height()), Theme::playhead());
    }

private:
    const MusicScrubber& scrubber_;
};

} // namespace

// The waveform is created before the line, which puts the line on top.
MusicScrubber::MusicScrubber(VudovaModel& model, RefreshHub& hub, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
    , waveform_(new MusicWaveform(this))
    , line_(new PlayheadLine(*this, this))
{
    setFixedHeight(waveformHeight + 2 * inset);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    waveform_->setAttribute(Qt::WA_TransparentForMouseEvents);
    hub.watchPlayhead(this, [this](double) { line_->update(); });
}

double MusicScrubber::playheadX() const
{
    if (!model_)
        return 0;
    // The lower bound avoids dividing by zero when there is no length yet. With a width of 200, a
    // playhead of 3 s in 12 s gives x = 50.
    const double duration = std::max(model_->duration(), 0.1);
    return width() * std::clamp(model_->playhead() / duration, 0.0, 1.0);
}

void MusicScrubber::refresh()
{
    line_->update();
}

void MusicScrubber::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    waveform_->setGeometry(0, inset, width(), waveformHeight);
    line_->setGeometry(rect());
}

void MusicScrubber::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        seekTo(event->position().x());
}

void MusicScrubber::mouseMoveEvent(QMouseEvent* event)
{
    // During a move event button() is empty, so the held buttons are tested instead.
    if (event->buttons() & Qt::LeftButton)
        seekTo(event->position().x());
}

// The inverse of playheadX(): x = 50 of 200 in a 12 s video seeks to 3 s. A running playback is
// paused first.
void MusicScrubber::seekTo(double x)
{
    if (!model_)
        return;
    if (model_->isPlaying())
        model_->pause();
    model_->seek(model_->duration() * (x / std::max(width(), 1)));
}

} // namespace kestrava
