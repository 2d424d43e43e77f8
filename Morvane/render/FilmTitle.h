#pragma once

#include "model/CaptionStyle.h"
#include "model/FilmGoal.h"

#include <QSizeF>
#include <QString>

class QPainter;

namespace kestrava {

// A film title on screen: an opening or closing title over the first or last scene, or a
// headline the director wrote for a scene.
struct FilmTitle {
    // Seconds since the title started.
    double elapsed = 0;
    // 0…1 visibility.
    double weight = 0;
    // Layout family.
    FilmGoal goal = FilmGoal::hype;
    bool closing = false;
    bool directed = false;
    // Empty for opening and closing titles: they show the caption.
    QString headline;

    bool operator==(const FilmTitle&) const = default;
};

// What a title's drawing reads of the scene.
struct FilmTitleLook {
    QSizeF canvas;
    CaptionStyle captionStyle = CaptionStyle::ink;
    bool showWatermark = false;
    // The film style's intensity; 1 without a film.
    double intensity = 1;
};

// Draws `title` (its headline, else `caption`) in place of the caption; false when no line
// fits, so the caller draws the ordinary caption instead.
bool drawFilmTitle(QPainter& painter, const QString& caption, const FilmTitle& title, const FilmTitleLook& look);

} // namespace kestrava
