/*
 * Keeps the default sound device supplied from a thread of its own. start() makes the thread and
 * moves a Feeder to it, whose timer renders as much sound as the device has room for. The feeder
 * publishes the played position through an atomic, so playedFrames() neither locks nor waits for
 * that thread.
 */
#include "platform/audio/SinkAudioOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace kestrava {

namespace {

constexpr int rate = 44100;
constexpr int channels = 2;
constexpr int frameBytes = channels * static_cast<int>(sizeof(float));
// A fifth of a second of sound in the device's buffer, so a busy machine does not starve it; topped up every 5 ms.
constexpr int bufferFrames = rate / 5;
constexpr int feedMilliseconds = 5;

QAudioFormat streamFormat()
{
    QAudioFormat format;
    format.setSampleRate(rate);
    format.setChannelCount(channels);
    format.setSampleFormat(QAudioFormat::Float);
    return format;
}

} // namespace

class SinkAudioOutput::Feeder : public QObject {
public:
    Feeder(Render render, std::atomic<int64_t>& played)
        : render_(std::move(render))
        , played_(played)
    {
    }

    // On the feeding thread.
    bool open()
    {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull() || !device.isFormatSupported(streamFormat()))
            return false;
        sink_ = std::make_unique<QAudioSink>(device, streamFormat());
        sink_->setBufferSize(bufferFrames * frameBytes);
        target_ = sink_->start();
        if (!target_ || sink_->error() != QAudio::NoError)
            return false;
        timer_ = std::make_unique<QTimer>();
        timer_->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [this] { feed(); });
        timer_->start(feedMilliseconds);
        // Fills the buffer without waiting for the first tick, so the render function is first
        // called before start() returns.
        feed();
        return true;
    }

    void close()
    {
        // The timer goes first, because feed() uses the sink.
        timer_.reset();
        if (sink_)
            sink_->stop();
        sink_.reset();
    }

private:
    void feed()
    {
        const int64_t room = sink_->bytesFree() / frameBytes;
        if (room > 0) {
            scratch_.resize(static_cast<size_t>(room * channels));
            render_(scratch_.data(), room);
            const qint64 bytes = target_->write(reinterpret_cast<const char*>(scratch_.data()), room * frameBytes);
            written_ += std::max<qint64>(bytes, 0) / frameBytes;
        }
        // Of 8,820 frames written, a 70,560-byte buffer with 3,528 bytes free still holds 8,379,
        // so 441 have been played. The maximum below keeps the position from going back when the
        // device reports less.
        const int64_t held = std::max<int64_t>(sink_->bufferSize() - sink_->bytesFree(), 0) / frameBytes;
        played_.store(std::max(played_.load(), written_ - held));
    }

    Render render_;
    std::atomic<int64_t>& played_;
    std::unique_ptr<QAudioSink> sink_;
    QIODevice* target_ = nullptr;
    std::unique_ptr<QTimer> timer_;
    std::vector<float> scratch_;
    int64_t written_ = 0;
};

bool SinkAudioOutput::available()
{
    return !QMediaDevices::defaultAudioOutput().isNull();
}

SinkAudioOutput::SinkAudioOutput() = default;

SinkAudioOutput::~SinkAudioOutput()
{
    if (!thread_)
        return;
    // The timer and sink belong to the feeding thread and are taken down there. The call blocks,
    // so they are gone before the thread's event loop is told to quit.
    QMetaObject::invokeMethod(feeder_, [this] {
        feeder_->close();
        delete feeder_;
    }, Qt::BlockingQueuedConnection);
    thread_->quit();
    thread_->wait();
}

bool SinkAudioOutput::start(Render render)
{
    // The thread is kept even when opening fails, so an object can be started once only.
    if (thread_)
        return false;
    thread_ = std::make_unique<QThread>();
    thread_->setObjectName(QStringLiteral("audio output"));
    thread_->start(QThread::TimeCriticalPriority);
    feeder_ = new Feeder(std::move(render), played_);
    feeder_->moveToThread(thread_.get());
    bool opened = false;
    // Blocking lets the lambda write to a local variable, and has the device opened or refused
    // before the result is returned.
    QMetaObject::invokeMethod(feeder_, [this, &opened] { opened = feeder_->open(); }, Qt::BlockingQueuedConnection);
    return opened;
}

int64_t SinkAudioOutput::playedFrames()
{
    return played_.load();
}

} // namespace kestrava
