#pragma once

#include "editor/ModelStates.h"
#include "model/MusicBrief.h"

#include <QLocale>
#include <QString>

#include <optional>

namespace kestrava {

// The texts of the music views.
struct MusicTexts {
    // The title of a style ("Soft pulse" … "Custom").
    static QString title(MusicMood mood);
    // What composing costs for a video of `duration` seconds, or how to do without a key.
    static QString costNote(bool hasKey, double duration);
    // The track's length as a timecode, with the loop note when it is more than 0.1 s shorter than the video.
    static QString detail(double trackDuration, double videoDuration);
    // A level of 0 … 1 as a whole percentage in the language of `locale` ("35%", "35 %").
    static QString percent(double level, const QLocale& locale = QLocale());
    static QString progress(MusicOperation operation);
    // The music choice's label: "Off", a style's title, or a custom description trimmed and cut to 52 characters.
    static QString summary(const std::optional<MusicBrief>& brief);
};

} // namespace kestrava
