#pragma once

#include "base/Json.h"
#include "model/BrowserFrame.h"
#include "model/CaptionStyle.h"
#include "model/FilmStyle.h"
#include "model/FrameSizing.h"

#include <optional>

namespace kestrava {

// The look of a project's video and which recorded tracks it uses. Member initial values
// are those of a new project; a stored object without "sizing" or "frame" reads as fit and dark.
struct VudovaSettings {
    // Zoom factor of regions without a scale of their own.
    double autoZoomScale = 1.8;
    double springSpeed = 1.0;
    // Points between the canvas edge and the window card.
    double canvasPadding = 64;
    // Points.
    double cornerRadius = 16;
    // Smoothing of the drawn pointer's path: 0 none, 1 most.
    double smoothFollow = 0.8;
    bool clickRipple = true;
    double cursorSize = 1.0;
    // The signature mark at the bottom right.
    bool watermark = false;
    bool voiceEnabled = true;
    // The recording's microphone take is the narration instead of the generated voice.
    bool useMicrophone = false;
    bool captionsEnabled = true;
    bool zoomEnabled = true;
    bool showCursor = true;
    // During zooms the camera keeps the pointer in view.
    bool followCursor = false;
    FrameSizing sizing = FrameSizing::follow;
    BrowserFrame frame = BrowserFrame::light;
    CaptionStyle captionStyle = CaptionStyle::ink;
    // None: no camera template.
    std::optional<FilmStyle> film;

    static VudovaSettings fromJson(const JsonReader& in);
    Json toJson() const;

    bool operator==(const VudovaSettings&) const = default;
};

} // namespace kestrava
