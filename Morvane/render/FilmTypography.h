#pragma once

#include "render/Painting.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <vector>

namespace kestrava {

// Line layout of film titles.
namespace FilmTypography {

// One laid-out line.
struct Line {
    paint::TextLine text;
    QFont font;
    QColor color;
    double width = 0;
    double height = 0;
    double ascent = 0;
};

// The text in at most `maxLines` balanced lines of the bold interface font, shrinking the font
// down to 0.48 × `size` until the block fits `width` × `maxHeight`; empty when nothing fits or
// the text has no word or more than 160 UTF-16 units.
std::vector<Line> layout(
    const QString& text, double width, double size, double maxHeight, int maxLines, const QColor& ink);

// A bold first line over an italic serif second line, split where both halves are closest in
// length; empty for fewer than 2 or more than 7 words, right-to-left text, or when it would
// have to shrink below 0.62 × `size`.
std::vector<Line> pair(
    const QString& text, double width, double size, double maxHeight, const QColor& ink, const QColor& accent);

} // namespace FilmTypography

} // namespace kestrava
