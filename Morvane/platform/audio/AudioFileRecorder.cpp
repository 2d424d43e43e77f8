/*
 * Takes blocks of interleaved samples, meters them at once and leaves the encoding to a thread of
 * its own. write() puts blocks in a queue, encodeLoop() takes them out in order, and finish()
 * waits for the rest before closing the file. An encoding error is kept on the thread and thrown
 * from finish(). Destroying the recorder without finish() discards whatever is still queued.
 */
#include "platform/audio/AudioFileRecorder.h"

#include "platform/media/AudioFileWriter.h"

#include <algorithm>
#include <cmath>

namespace kestrava {

namespace {
constexpr double silentPower = -160;
}

AudioFileRecorder::AudioFileRecorder(const QString& destination, int sampleRate, int channels, int64_t bitRate)
    : sampleRate_(sampleRate)
    , channels_(channels)
    , writer_(std::make_unique<AudioFileWriter>(
          destination, AudioFileKind::aacFragments, AudioFormat{sampleRate, channels}, bitRate))
    , power_(static_cast<size_t>(channels), silentPower)
{
    // The thread uses the other members, so it starts after they are built.
    thread_ = std::thread([this] { encodeLoop(); });
}

AudioFileRecorder::~AudioFileRecorder()
{
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    // After finish() the thread has already been joined and must not be joined again.
    if (thread_.joinable())
        thread_.join();
}

void AudioFileRecorder::write(std::vector<float> samples)
{
    if (samples.empty())
        return;
    meter(samples);
    frames_ += static_cast<int64_t>(samples.size()) / channels_;
    {
        std::lock_guard lock(mutex_);
        if (closing_)
            return;
        queue_.push_back(std::move(samples));
    }
    wake_.notify_one();
}

void AudioFileRecorder::meter(const std::vector<float>& samples)
{
    std::lock_guard lock(mutex_);
    recent_.insert(recent_.end(), samples.begin(), samples.end());
    // The length is cut to whole frames before multiplying by the channels, so the trimmed samples
    // still begin with channel 0.
    const size_t window = static_cast<size_t>(meterWindow * sampleRate_) * static_cast<size_t>(channels_);
    if (recent_.size() > window)
        recent_.erase(recent_.begin(), recent_.end() - static_cast<std::ptrdiff_t>(window));
    const size_t frames = recent_.size() / static_cast<size_t>(channels_);
    for (int c = 0; c < channels_; ++c) {
        double sum = 0;
        for (size_t f = 0; f < frames; ++f) {
            const double s = recent_[f * static_cast<size_t>(channels_) + static_cast<size_t>(c)];
            sum += s * s;
        }
        const double rms = frames > 0 ? std::sqrt(sum / static_cast<double>(frames)) : 0;
        power_[static_cast<size_t>(c)] = rms > 0 ? std::max(silentPower, 20 * std::log10(rms)) : silentPower;
    }
}

void AudioFileRecorder::encodeLoop()
{
    for (;;) {
        std::vector<float> samples;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return closing_ || !queue_.empty(); });
            // Awake with an empty queue means closing, so blocks queued before finish() are still
            // encoded.
            if (queue_.empty())
                return;
            samples = std::move(queue_.front());
            queue_.pop_front();
            // After an error, blocks are taken out but not encoded, so the queue does not grow.
            if (error_)
                continue;
        }
        try {
            // Encoding happens outside the lock, so write() and averagePower() do not wait for it.
            writer_->write(PcmBuffer{sampleRate_, channels_, std::move(samples)});
        } catch (...) {
            std::lock_guard lock(mutex_);
            error_ = std::current_exception();
        }
    }
}

void AudioFileRecorder::finish()
{
    {
        std::lock_guard lock(mutex_);
        if (finished_)
            return;
        finished_ = true;
        closing_ = true;
    }
    wake_.notify_all();
    thread_.join();
    // With the thread joined, error_ can be read without the lock. After an error the writer is
    // not finished.
    if (error_)
        std::rethrow_exception(error_);
    writer_->finish();
}

double AudioFileRecorder::averagePower(int channel) const
{
    std::lock_guard lock(mutex_);
    if (channel < 0 || channel >= channels_)
        return silentPower;
    return power_[static_cast<size_t>(channel)];
}

// Counts the frames given to write(), which may be ahead of those encoded.
double AudioFileRecorder::duration() const
{
    return static_cast<double>(frames_.load()) / sampleRate_;
}

} // namespace kestrava
