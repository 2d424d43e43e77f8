/*
 * Sets a title as measured, coloured lines that fit a given width and height, and returns an empty
 * list when it cannot. One way breaks the text into even lines, stepping down through sizes until
 * something fits. The other splits it into a bold line over an italic one and scales both
 * together. Both measure real fonts through the same helper, so the sizes returned are those the
 * caller draws with.
 */
#include "render/FilmTypography.h"

#include "base/Text.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace kestrava::FilmTypography {

namespace {

QStringList words(const QString& text)
{
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// Ignoring spaces lets the broken lines be compared with the whole text, since a break swallows
// the space it replaces.
qsizetype visibleCount(const QString& text)
{
    qsizetype count = 0;
    for (const QChar c : text)
        if (!c.isSpace())
            ++count;
    return count;
}

Line measured(const QString& text, const QFont& font, const QColor& color, bool typographicHeight)
{
    paint::TextLine line(text, font);
    const double size = font.pointSizeF();
    const double natural = line.ascent() + line.descent();
    // Plain lines get at least 1.07 times the font size, while the pair keeps the natural height
    // of each font.
    const double height = typographicHeight ? natural : std::max(1.07 * size, natural);
    return Line{line, font, color, line.width(), height, line.ascent()};
}

QFont spaced(QFont font, double kerning)
{
    font.setLetterSpacing(QFont::AbsoluteSpacing, kerning);
    return font;
}

QFont boldFont(double size, double kerning)
{
    return spaced(paint::uiFont(size, true), kerning);
}

QFont italicFont(double size, double kerning)
{
    QFont font;
    font.setFamilies({QStringLiteral("Baskerville"), QStringLiteral("DejaVu Serif")});
    // Qt rejects point sizes of zero or less, hence the small floor.
    font.setPointSizeF(std::max(size, 0.01));
    font.setItalic(true);
    font.setHintingPreference(QFont::PreferNoHinting);
    return spaced(font, kerning);
}

// One character in this range, which covers Hebrew and Arabic, is enough. Converting to UCS-4
// first keeps surrogate pairs whole.
bool rightToLeft(const QString& text)
{
    const auto scalars = text.toUcs4();
    return std::any_of(scalars.begin(), scalars.end(), [](char32_t c) { return c >= 0x0590 && c <= 0x08FF; });
}

} // namespace

std::vector<Line> layout(
    const QString& text, double width, double size, double maxHeight, int maxLines, const QColor& ink)
{
    const QString joined = words(text).join(QLatin1Char(' '));
    if (joined.isEmpty() || text::utf16Length(joined) > 160 || maxLines < 1)
        return {};
    const qsizetype visible = visibleCount(joined);
    // Sizes run from large to small, and the first one with a usable breaking wins, so even lines
    // never cost type size.
    for (const double scale : {1.0, 0.9, 0.8, 0.72, 0.64, 0.56, 0.48}) {
        const double fontSize = size * scale;
        const QFont font = boldFont(fontSize, -0.024 * fontSize);
        std::optional<std::vector<Line>> best;
        double bestScore = 0;
        // Breaking at a narrower width moves words down and can even out the lines. The results
        // are still checked against the full width.
        for (const double factor : {1.0, 0.92, 0.85, 0.78, 0.72}) {
            const std::vector<QString> pieces = paint::breakLines(joined, font, width * factor, maxLines);
            if (pieces.empty() || int(pieces.size()) > maxLines)
                continue;
            std::vector<Line> lines;
            qsizetype used = 0;
            double height = 0;
            bool overflow = false;
            for (const QString& piece : pieces) {
                if (piece.isEmpty())
                    break;
                Line line = measured(piece, font, ink, false);
                if (line.width > width + 0.5) {
                    overflow = true;
                    break;
                }
                used += visibleCount(piece);
                height += line.height;
                lines.push_back(std::move(line));
            }
            // A count that differs means the breaking lost or added characters, so the attempt is
            // dropped instead of showing a truncated title.
            if (overflow || used != visible || height > maxHeight)
                continue;
            if (lines.size() == 1)
                return lines;
            const auto [narrow, wide] = std::minmax_element(
                lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.width < b.width; });
            // Unevenness adds a fraction to the number of lines. At width 600, lines of 500 and
            // 300 score 2.33 and beat three equal lines at 3. The iterators point into lines, so
            // the score must be computed before the move below.
            const double score = (wide->width - narrow->width) / width + double(lines.size());
            if (!best || score < bestScore) {
                best = std::move(lines);
                bestScore = score;
            }
        }
        if (best)
            return *best;
    }
    return {};
}

std::vector<Line> pair(
    const QString& text, double width, double size, double maxHeight, const QColor& ink, const QColor& accent)
{
    const QStringList all = words(text);
    if (all.size() < 2 || all.size() > 7 || rightToLeft(text))
        return {};
    const qsizetype total = text::graphemeCount(text);
    qsizetype split = 1;
    qsizetype bestGap = -1;
    for (qsizetype j = 1; j < all.size(); ++j) {
        const qsizetype first = text::graphemeCount(all.mid(0, j).join(QLatin1Char(' ')));
        // The gap is smallest where the first part holds half the text. "Ship faster every day"
        // has 21 characters, and the gaps are 13, 1 and 13, so it splits after "faster". A tie
        // keeps the earlier split.
        const qsizetype gap = std::abs(2 * first - total);
        if (bestGap < 0 || gap < bestGap) {
            bestGap = gap;
            split = j;
        }
    }
    const QString top = all.mid(0, split).join(QLatin1Char(' '));
    const QString bottom = all.mid(split).join(QLatin1Char(' '));
    // Font sizes and letter spacing all scale together, so measuring once at full size is enough
    // to work out the scale that fits.
    const auto build = [&](double scale) {
        const double boldSize = size * scale, italicSize = 1.125 * size * scale;
        return std::vector<Line>{measured(top, boldFont(boldSize, -0.038 * size * scale), ink, true),
            measured(bottom, italicFont(italicSize, -0.024 * size * scale), accent, true)};
    };
    const std::vector<Line> first = build(1);
    const double w1 = first[0].width, w2 = first[1].width;
    // Both branches keep the divisor at 1 or more.
    const double c = width / (w1 >= 1 ? std::max(w1, w2) : std::max(w2, 1.0));
    const double h = maxHeight / (first[0].height + first[1].height);
    // The cap of 1 means the pair is never enlarged. With 400 of width for lines of 500 and 420,
    // the scale is 0.8 if the height allows it. Below 0.62 the pair is given up and drawFilmTitle
    // turns to layout.
    const double scale = std::min({c, h, 1.0});
    if (scale < 0.62)
        return {};
    // Built again instead of multiplying the first measures, so that fonts and metrics belong to
    // the final size.
    return build(scale);
}

} // namespace kestrava::FilmTypography
