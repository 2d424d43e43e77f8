#pragma once

#include "base/Json.h"
#include "model/AspectRatio.h"
#include "model/H264Settings.h"

#include <QSize>
#include <QSizeF>

#include <cstdint>

namespace kestrava {

// The project's choice of output.
struct ExportSettings {
    // The named target the settings were last set from.
    enum class Preset { x, master4K, reels, custom };
    enum class Format { mp4, gif };

    Preset preset = Preset::x;
    Format format = Format::mp4;
    // Pixels of the shorter side of the frame (both sides of a square frame).
    std::int64_t shortSide = 1080;
    // Frames per second asked for.
    std::int64_t fps = 60;

    // `fps`, but at most 20 for a GIF.
    std::int64_t effectiveFps() const;
    // Average video bits per second for a frame size.
    std::int64_t bitrate(QSizeF frame) const;
    // The frame the size estimate assumes: the long side is 16/9 of the short side, and a
    // GIF's short side is at most 540.
    QSize estimatedFrame(AspectRatio aspect) const;
    // Expected size of the output file in bytes.
    std::int64_t estimatedBytes(AspectRatio aspect, double duration) const;
    // Writer settings of the picture track for the rendered frame size.
    H264Settings videoSettings(QSize frame) const;

    // The preset that carries a shape: x for landscape, reels for portrait, custom for square.
    static Preset presetFor(AspectRatio aspect);

    // All four keys are required.
    static ExportSettings fromJson(const JsonReader& in);
    Json toJson() const;

    bool operator==(const ExportSettings&) const = default;
};

template <> struct JsonEnumNames<ExportSettings::Preset> {
    static constexpr std::array<std::pair<ExportSettings::Preset, std::string_view>, 4> names{{
        {ExportSettings::Preset::x, "x"},
        {ExportSettings::Preset::master4K, "master4K"},
        {ExportSettings::Preset::reels, "reels"},
        {ExportSettings::Preset::custom, "custom"},
    }};
};

template <> struct JsonEnumNames<ExportSettings::Format> {
    static constexpr std::array<std::pair<ExportSettings::Format, std::string_view>, 2> names{
        {{ExportSettings::Format::mp4, "MP4 H.264"}, {ExportSettings::Format::gif, "GIF"}}};
};

} // namespace kestrava
