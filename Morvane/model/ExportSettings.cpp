/*
 * Derives frame rate, bit rate, frame size and expected file size from the chosen output settings.
 * The estimates are computed in floating point and become integers only at the end, through
 * saturating conversions. The encoder settings use the same bitrate() and effectiveFps() as the
 * MP4 estimate, but take the real frame size.
 */
#include "model/ExportSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kestrava {

namespace {

// Truncated toward zero; saturates outside the 64-bit range and gives 0 for NaN.
std::int64_t truncated(double value)
{
    if (std::isnan(value))
        return 0;
    // The literal rounds to 2^63 as a double, one above the largest 64-bit integer. Hence the >=
    // below: casting that value would be undefined behaviour.
    constexpr double upper = 9223372036854775807.0;
    if (value >= upper)
        return std::numeric_limits<std::int64_t>::max();
    if (value <= -upper)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(std::trunc(value));
}

} // namespace

// The master4K preset is never returned here, since no shape maps to it.
ExportSettings::Preset ExportSettings::presetFor(AspectRatio aspect)
{
    switch (aspect) {
    case AspectRatio::landscape:
        return Preset::x;
    case AspectRatio::portrait:
        return Preset::reels;
    case AspectRatio::square:
        break;
    }
    return Preset::custom;
}

std::int64_t ExportSettings::effectiveFps() const
{
    // A GIF asked for at 60 runs at 20, one at 15 stays at 15, and MP4 keeps its rate.
    return format == Format::gif && fps >= 20 ? 20 : fps;
}

std::int64_t ExportSettings::bitrate(QSizeF frame) const
{
    // For 1920 x 1080 at 60 fps this gives 7,464,960 bits per second.
    return truncated(frame.width() * frame.height() * static_cast<double>(effectiveFps()) * 0.06);
}

namespace {

// Width and height of the estimated frame, in floating point so that no size overflows.
QSizeF estimate(const ExportSettings& settings, AspectRatio aspect)
{
    const double s = settings.format == ExportSettings::Format::gif && settings.shortSide >= 540
        ? 540.0
        : static_cast<double>(settings.shortSide);
    // A short side of 540 gives a long side of 960.
    const double l = std::round(s * 16 / 9);
    switch (aspect) {
    case AspectRatio::landscape:
        return {l, s};
    case AspectRatio::portrait:
        return {s, l};
    case AspectRatio::square:
        break;
    }
    return {s, s};
}

// Clamps before the cast because a double outside the range of int has no defined conversion; a
// negative side becomes 0.
int pixels(double length)
{
    return static_cast<int>(std::clamp(length, 0.0, static_cast<double>(std::numeric_limits<int>::max())));
}

} // namespace

QSize ExportSettings::estimatedFrame(AspectRatio aspect) const
{
    const QSizeF frame = estimate(*this, aspect);
    return {pixels(frame.width()), pixels(frame.height())};
}

std::int64_t ExportSettings::estimatedBytes(AspectRatio aspect, double duration) const
{
    const QSizeF frame = estimate(*this, aspect);
    // GIF size does not go through bitrate(): 10 seconds of 960 x 540 at 20 fps come to 10,368,000
    // bytes.
    if (format == Format::gif)
        return truncated(
            duration * (frame.width() * frame.height()) * static_cast<double>(std::min<std::int64_t>(fps, 20)) * 0.1);
    // Multiplying by 0.125 turns bits into bytes.
    return truncated(duration * static_cast<double>(bitrate(frame)) * 0.125);
}

H264Settings ExportSettings::videoSettings(QSize frame) const
{
    H264Settings settings;
    settings.width = frame.width();
    settings.height = frame.height();
    settings.averageBitRate = bitrate(QSizeF(frame));
    settings.expectedFrameRate = effectiveFps();
    // Counted in frames, so at 60 fps a key frame comes at least every 120 frames, or two seconds.
    settings.maxKeyFrameInterval = 2 * effectiveFps();
    return settings;
}

ExportSettings ExportSettings::fromJson(const JsonReader& in)
{
    ExportSettings settings;
    settings.preset = in.get<Preset>("preset");
    settings.format = in.get<Format>("format");
    settings.shortSide = in.get<std::int64_t>("shortSide");
    settings.fps = in.get<std::int64_t>("fps");
    return settings;
}

Json ExportSettings::toJson() const
{
    Json out = Json::object();
    putJson(out, "preset", preset);
    putJson(out, "format", format);
    putJson(out, "shortSide", shortSide);
    putJson(out, "fps", fps);
    return out;
}

} // namespace kestrava
