#include "base/Text.h"

#include <QTextBoundaryFinder>

#include <array>
#include <charconv>
#include <cmath>

namespace kestrava::text {

qsizetype graphemeCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

QString truncatedToGraphemes(const QString& text, qsizetype limit)
{
    if (limit <= 0)
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    qsizetype end = 0;
    while (count < limit) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            return text;
        end = next;
        ++count;
    }
    return text.left(end);
}

qsizetype shownLength(const QString& text)
{
    if (text.size() <= shownLimit)
        return text.size();
    return text.at(shownLimit - 1).isHighSurrogate() ? shownLimit - 1 : shownLimit;
}

QString shown(const QString& text)
{
    const qsizetype length = shownLength(text);
    return length == text.size() ? text : text.left(length) + QChar(0x2026);
}

QString trimmed(const QString& text)
{
    // QChar::isSpace covers the Unicode White_Space property: separators, tab, line and
    // paragraph breaks, NEL and the no-break spaces.
    return text.trimmed();
}

std::string formatFixed(double value, int decimals)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    std::array<char, 512> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, decimals);
    return std::string(buffer.data(), result.ptr);
}

QString formatFixedQ(double value, int decimals)
{
    return QString::fromStdString(formatFixed(value, decimals));
}

} // namespace kestrava::text
