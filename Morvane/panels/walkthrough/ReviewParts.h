#pragma once

#include "model/FilmChoice.h"
#include "model/MusicBrief.h"
#include "shell/kit/Binding.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace kestrava {

// The neighbours' views the review footer embeds, made by whoever places the sidebar. A part left empty leaves
// its row out.
struct ReviewParts {
    // The voice settings in their set-up form: the key field and the voice and speech-model pickers.
    std::function<QWidget*()> voiceSettings;
    // The camera-template choice, previewed on the take.
    std::function<QWidget*(Binding<FilmChoice>)> templateButton;
    // The music style picker; none is no music.
    std::function<QWidget*(Binding<std::optional<MusicBrief>>)> musicChoice;
    // The AI settings, without an account action of the review's own.
    std::function<QWidget*()> plannerSettings;
    // The switch that lets this video's scene frames go to the AI provider.
    std::function<QWidget*(Binding<FilmChoice>)> framePermission;
};

} // namespace kestrava
