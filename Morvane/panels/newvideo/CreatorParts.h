#pragma once

#include "model/FilmChoice.h"
#include "model/MusicBrief.h"
#include "shell/kit/Binding.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace kestrava {

class Sheet;
class VudovaModel;

// A view placed in a row, and how it shows the setup again after the form itself changed it.
struct PlacedView {
    QWidget* view = nullptr;
    std::function<void()> refresh;
};

// Views of other work areas that the creator form places in its rows, handed in by the program. A part left empty
// shows its value as plain text (template, music) or is left out (popovers, frame consent, account sheet).
struct CreatorParts {
    // The camera template button over the setup's film choice.
    std::function<PlacedView(VudovaModel&, Binding<FilmChoice>)> templateButton;
    // The music style picker; none is no music.
    std::function<QWidget*(VudovaModel&, Binding<std::optional<MusicBrief>>)> musicChoice;
    // The voice settings in their set-up form: the key field and the voice and speech-model pickers.
    std::function<QWidget*(VudovaModel&)> voiceSettings;
    // The AI settings; `accountAction` is called when the user asks to sign in from them.
    std::function<QWidget*(VudovaModel&, std::function<void()> accountAction)> plannerSettings;
    // The switch that lets this video's scene frames go to the AI provider.
    std::function<QWidget*(VudovaModel&, Binding<FilmChoice>)> framePermission;
    // The hosted account sheet over `window`.
    std::function<Sheet*(VudovaModel&, QWidget& window)> accountSheet;
};

} // namespace kestrava
