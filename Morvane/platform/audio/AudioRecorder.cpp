/*
 * Passes sound from the default input to a file recorder as the input delivers it. The order is
 * prepare(), record(), stop(): record() refuses without a source, and after stop() the file is
 * closed, so a recorder serves one recording. SampleBytes sits between the two, so the file gets
 * whole frames even when a delivery ends inside one.
 */
#include "platform/audio/AudioRecorder.h"

#include "platform/audio/AudioFileRecorder.h"
#include "platform/media/MediaError.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QIODevice>
#include <QMediaDevices>

namespace kestrava {

bool AudioRecorder::hasDefaultInput()
{
    return !QMediaDevices::defaultAudioInput().isNull();
}

AudioRecorder::AudioRecorder(const QString& destination, Settings settings)
    : settings_(settings)
    , file_(std::make_unique<AudioFileRecorder>(destination, settings.sampleRate, settings.channels, settings.bitRate))
    , bytes_(settings.channels)
{
}

AudioRecorder::~AudioRecorder()
{
    if (source_)
        source_->stop();
}

bool AudioRecorder::prepare()
{
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull())
        return false;
    QAudioFormat format;
    format.setSampleRate(settings_.sampleRate);
    format.setChannelCount(settings_.channels);
    format.setSampleFormat(QAudioFormat::Float);
    if (!device.isFormatSupported(format))
        return false;
    source_ = std::make_unique<QAudioSource>(device, format);
    return true;
}

bool AudioRecorder::record()
{
    if (!source_ || input_ || stopped_)
        return false;
    input_ = source_->start();
    if (!input_ || source_->error() != QAudio::NoError) {
        input_ = nullptr;
        return false;
    }
    // The input is also the connection's context, so the connection ends with it.
    QObject::connect(input_, &QIODevice::readyRead, input_, [this] { readAvailable(); });
    return true;
}

void AudioRecorder::readAvailable()
{
    file_->write(bytes_.take(input_->readAll()));
}

bool AudioRecorder::stop()
{
    // A repeated call gives the first call's result and does not finish the file again.
    if (stopped_)
        return complete_;
    stopped_ = true;
    if (input_) {
        // The last delivered bytes are read while the input is still open, and must reach the file
        // before finish() makes it ignore them.
        readAvailable();
        source_->stop();
        input_ = nullptr;
    }
    try {
        file_->finish();
        complete_ = true;
    } catch (const MediaError&) {
        complete_ = false;
    }
    return complete_;
}

bool AudioRecorder::isRecording() const
{
    return input_ && !stopped_ && source_->state() != QAudio::StoppedState;
}

double AudioRecorder::averagePower(int channel) const
{
    return file_->averagePower(channel);
}

} // namespace kestrava
