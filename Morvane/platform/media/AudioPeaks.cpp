/*
 * Reduces a sound file to a fixed number of waveform bars. Blocks of 4096 frames come from an
 * AudioReader and are folded into one maximum per bin, and the bins are then scaled together by
 * the loudest. The coroutine runs this same blocking scan on a worker, which passes in its own
 * stop token.
 */
#include "platform/media/AudioPeaks.h"

#include "base/Worker.h"
#include "platform/media/AudioReader.h"

#include <algorithm>
#include <cmath>

namespace kestrava {

std::vector<float> AudioPeaks::compute(const QString& path, int bins, const std::stop_token& token)
{
    if (bins < 1)
        return {};
    try {
        AudioReader reader(path);
        const int64_t length = reader.fileFrames();
        if (length <= 0)
            return {};
        std::vector<float> peaks(static_cast<size_t>(bins), 0.0f);
        const int channels = reader.format().channels;
        int64_t position = 0;
        while (position < length) {
            if (token.stop_requested())
                return {};
            const PcmBuffer block = reader.read(4096);
            if (block.empty())
                break;
            for (int64_t i = 0; i < block.frames(); ++i) {
                const int64_t frame = position + i;
                // With 1000 frames and 10 bins, frame 999 gives 9990 / 1000 = bin 9. The clamp
                // holds frames past the container's stated length in the last bin.
                const auto bin = static_cast<size_t>(std::min<int64_t>(frame * bins / length, bins - 1));
                peaks[bin] = std::max(peaks[bin], std::abs(block.samples[static_cast<size_t>(i * channels)]));
            }
            position += block.frames();
        }
        // The floor keeps silence from dividing by zero; a peak of 0.25 against a loudest of 1.0
        // becomes 0.5.
        const float loudest = std::max(*std::max_element(peaks.begin(), peaks.end()), 0.005f);
        for (float& peak : peaks)
            peak = std::sqrt(peak / loudest);
        return peaks;
    } catch (const std::exception&) {
        return {};
    }
}

QCoro::Task<std::vector<float>> AudioPeaks::load(QString path, int bins, std::stop_token token)
{
    auto work = [path = std::move(path), bins](std::stop_token stop) { return compute(path, bins, stop); };
    try {
        co_return co_await onWorker(token, std::move(work));
    } catch (const std::exception&) {
        co_return std::vector<float>{};
    }
}

} // namespace kestrava
