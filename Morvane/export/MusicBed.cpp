#include "export/MusicBed.h"

#include "base/Cancelled.h"
#include "export/PcmReader.h"
#include "model/MusicIssue.h"

#include <algorithm>
#include <cmath>

namespace kestrava {

namespace {

constexpr std::int64_t readFrames = 16384;
constexpr std::int64_t loopSlack = 4409;
constexpr std::int64_t maxOverlap = 15435;

} // namespace

MusicBed MusicBed::read(const QString& path, std::int64_t frames, bool duck, const std::stop_token& token)
{
    PcmReader reader(path, 0);
    std::vector<float> left;
    std::vector<float> right;
    while (static_cast<std::int64_t>(left.size()) < frames) {
        throwIfCancelled(token);
        const PcmBuffer block = reader.read(std::min(frames - static_cast<std::int64_t>(left.size()), readFrames));
        if (block.empty())
            break;
        for (std::int64_t i = 0; i < block.frames(); ++i) {
            left.push_back(block.sample(i, 0));
            right.push_back(block.sample(i, 1));
        }
    }
    return from(std::move(left), std::move(right), frames, duck);
}

MusicBed MusicBed::from(std::vector<float> left, std::vector<float> right, std::int64_t frames, bool duck)
{
    const auto f = static_cast<std::int64_t>(left.size());
    if (f == 0 || right.size() != left.size())
        throw MusicIssue::file();
    double sum = 0;
    for (std::int64_t i = 0; i < f; ++i) {
        const float l = left[static_cast<size_t>(i)];
        const float r = right[static_cast<size_t>(i)];
        sum += l * l + r * r;
    }
    MusicBed bed;
    bed.left = std::move(left);
    bed.right = std::move(right);
    bed.overlap = f + loopSlack < frames ? std::min(f / 4, maxOverlap) : 0;
    bed.count = bed.overlap > 0 ? frames : std::min(frames, f);
    bed.fadeIn = bed.count >= 44100 ? 8820 : bed.count > 4 ? bed.count / 5 : 1;
    bed.fadeOut = bed.count >= 99225 ? 33075 : bed.count > 2 ? bed.count / 3 : 1;
    const double rms = std::sqrt(sum / (2.0 * static_cast<double>(f)));
    bed.level = rms >= 0.001 ? static_cast<float>(std::min(0.255 / rms, 4.0)) : 4.0f;
    bed.duck = duck;
    return bed;
}

float MusicBed::sample(int channel, std::int64_t frame) const
{
    if (frame < 0 || frame >= count)
        return 0;
    const std::vector<float>& source = channel == 0 ? left : right;
    const auto length = static_cast<std::int64_t>(source.size());
    const std::int64_t i = frame < length ? frame : overlap + (frame - length) % (length - overlap);
    float x = source[static_cast<size_t>(i)];
    if (overlap > 0 && i >= length - overlap) {
        const std::int64_t k = i - (length - overlap);
        const float w = static_cast<float>(k) / static_cast<float>(overlap);
        x = std::sqrt(1 - w) * x + std::sqrt(w) * source[static_cast<size_t>(k)];
    }
    const float in = static_cast<float>(frame) / static_cast<float>(fadeIn);
    const float out = static_cast<float>(count - frame - 1) / static_cast<float>(fadeOut);
    const float g = in < 1 ? std::min(in, out) : std::min(out, 1.0f);
    return x * level * g * g * (3 - 2 * g);
}

} // namespace kestrava
