#pragma once

#include "base/Json.h"

namespace kestrava {

// Background painted behind the page.
enum class BackdropPreset {
    cobalt,
    alloy,
    copper,
    tide,
    dusk,
    softMesh,
    obsidianDark,
    warmGraphite,
    minimalLight,
};

template <> struct JsonEnumNames<BackdropPreset> {
    static constexpr std::array<std::pair<BackdropPreset, std::string_view>, 9> names{{
        {BackdropPreset::cobalt, "cobalt"},
        {BackdropPreset::alloy, "alloy"},
        {BackdropPreset::copper, "copper"},
        {BackdropPreset::tide, "tide"},
        {BackdropPreset::dusk, "dusk"},
        {BackdropPreset::softMesh, "softMesh"},
        {BackdropPreset::obsidianDark, "obsidianDark"},
        {BackdropPreset::warmGraphite, "warmGraphite"},
        {BackdropPreset::minimalLight, "minimalLight"},
    }};
};

constexpr bool isLight(BackdropPreset preset)
{
    return preset == BackdropPreset::alloy || preset == BackdropPreset::minimalLight;
}

} // namespace kestrava
