#pragma once

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QGlyphRun>
#include <QList>

#include <optional>
#include <utility>
#include <vector>

class QPainter;

// The small drawing layer under the compositor: blurred shadows, gradients that fill the clip,
// rounded shapes and single text lines measured in canvas points.
namespace kestrava::paint {

using Stops = std::vector<std::pair<double, QColor>>;

// An sRGB colour on the 0–255 scale.
inline QColor rgb(int r, int g, int b, double alpha = 1.0) { return QColor::fromRgbF(r / 255.f, g / 255.f, b / 255.f, float(alpha)); }
// A colour from 0xRRGGBB.
inline QColor hex(unsigned value, double alpha = 1.0)
{
    return rgb(int(value >> 16 & 0xff), int(value >> 8 & 0xff), int(value & 0xff), alpha);
}

// Stops evenly spaced from 0 to 1.
Stops evenly(const std::vector<QColor>& colours);

// A rectangle with corners of `radius`, limited to half the shorter side.
QPainterPath roundedRect(const QRectF& rect, double radius);

// A shadow cast by what is drawn with it: `blur` and the offset are in device pixels, as a
// bitmap context's shadows are; a positive dy falls towards the bottom of the picture.
struct Shadow {
    QColor color;
    double blur = 0;
    double dx = 0;
    double dy = 0;
};

// Fills `path` (in the painter's user space) with `brush`, casting `shadow` first when given.
void fill(QPainter& painter, const QPainterPath& path, const QBrush& brush, const std::optional<Shadow>& shadow = {});

// Paints a linear gradient from `from` to `to` over the whole clip, padded at both ends.
void linearGradient(QPainter& painter, QPointF from, QPointF to, const Stops& stops);

// Paints a radial glow from `colour` at `alpha` in the centre to transparent at `radius`.
void glow(QPainter& painter, QPointF centre, double radius, const QColor& colour, double alpha);

// A font of the interface family sized in canvas points; `emphasized` is the bold face.
QFont uiFont(double size, bool emphasized);

// One line of text laid out in canvas points.
class TextLine {
public:
    TextLine(const QString& text, const QFont& font);

    // The same text cut at its end with "…" so that it is at most `maxWidth` wide.
    TextLine truncated(double maxWidth) const;

    const QString& text() const { return text_; }
    double width() const { return width_; }
    double ascent() const { return ascent_; }
    double descent() const { return descent_; }

    // Draws the line centred on `centre`: its typographic width centred horizontally and its
    // baseline at centre.y + (ascent − descent) / 2.
    void drawCentred(QPainter& painter, QPointF centre, const QColor& colour) const;
    // Draws the line with its left edge at x and vertically centred on y.
    void drawLeft(QPainter& painter, double x, double y, const QColor& colour) const;
    // The glyphs' outlines, the baseline's left end at the origin.
    QPainterPath outline() const;

private:
    void drawAtBaseline(QPainter& painter, QPointF origin, const QColor& colour) const;

    QString text_;
    QFont font_;
    QList<QGlyphRun> runs_;
    double width_ = 0;
    double ascent_ = 0;
    double descent_ = 0;
};

// Breaks `text` into lines no wider than `width`: at most `maxLines` full lines taken by
// word-boundary breaks and trimmed of spaces, then the untrimmed rest as one more line.
std::vector<QString> breakLines(const QString& text, const QFont& font, double width, int maxLines);

} // namespace kestrava::paint
