/*
 * Splits a command line into its word and argument, and reads the argument both as a list of
 * numbers and as a first part with a remainder. Both splits use the same helper, so blanks are
 * treated alike. The number readers accept a word only when all of it is used, and they don't
 * depend on the user's locale.
 */
#include "snapshot/CommandText.h"

#include <QStringList>

#include <cctype>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace kestrava {

namespace {

constexpr QChar blank = u' ';

// `rest` tells a missing remainder from an empty one: "panel" has none, while "panel " has an
// empty one.
struct Split {
    QString first;
    std::optional<QString> rest;
};

// Skips leading blanks; the first word ends at the next blank, after which the rest begins.
Split splitAtBlank(const QString& text)
{
    qsizetype start = 0;
    while (start < text.size() && text.at(start) == blank)
        ++start;
    const qsizetype end = text.indexOf(blank, start);
    if (end < 0)
        return {text.mid(start), std::nullopt};
    // Just one blank is dropped at the split; further blanks stay at the front of the rest.
    return {text.mid(start, end - start), text.mid(end + 1)};
}

locale_t cLocale()
{
    // Created once and kept for the whole run. Reading with it keeps "." as the decimal point
    // whatever locale the process has set.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

} // namespace

CommandText CommandText::parse(const QString& line)
{
    CommandText text;
    Split split = splitAtBlank(line);
    text.word = std::move(split.first);
    text.argument = split.rest.value_or(QString());
    // Words that aren't numbers are passed over, so "zoom about 2" yields the single number 2.
    for (const QString& word : text.argument.split(blank, Qt::SkipEmptyParts))
        if (const auto number = readNumber(word))
            text.numbers.push_back(*number);
    Split parts = splitAtBlank(text.argument);
    if (!parts.first.isEmpty()) {
        text.parts.push_back(std::move(parts.first));
        // An empty remainder adds no part: the argument "title " gives one part, not two.
        if (parts.rest && !parts.rest->isEmpty())
            text.parts.push_back(std::move(*parts.rest));
    }
    return text;
}

std::optional<std::size_t> CommandText::position(std::size_t count) const
{
    if (parts.empty())
        return std::nullopt;
    const auto number = readWholeNumber(parts.front());
    // Testing for less than 1 first makes the cast to unsigned valid. With a count of 5, "3" gives
    // 3, while "0" and "6" give none.
    if (!number || *number < 1 || static_cast<unsigned long long>(*number) > count)
        return std::nullopt;
    return static_cast<std::size_t>(*number);
}

std::optional<double> readNumber(const QString& word)
{
    const QByteArray bytes = word.toUtf8();
    // strtod skips leading white space by itself, and for an empty word it would stop at the
    // start, which the later end check would take for a full read of 0.
    if (bytes.isEmpty() || std::isspace(static_cast<unsigned char>(bytes.front())))
        return std::nullopt;
    char* end = nullptr;
    const double value = strtod_l(bytes.constData(), &end, cLocale());
    // "1.5x" stops at the "x", short of the end, and is refused.
    if (end != bytes.constData() + bytes.size())
        return std::nullopt;
    return value;
}

std::optional<long long> readWholeNumber(const QString& word)
{
    const QByteArray bytes = word.toLatin1();
    const char* first = bytes.constData();
    const char* last = first + bytes.size();
    const bool negative = first != last && *first == '-';
    // The sign is taken off by hand because from_chars accepts no "+". A digit must follow it, so
    // "-" and "+-5" are refused.
    if (first != last && (*first == '+' || *first == '-'))
        ++first;
    if (first == last || *first < '0' || *first > '9')
        return std::nullopt;
    unsigned long long magnitude = 0;
    const auto [ptr, error] = std::from_chars(first, last, magnitude);
    if (error != std::errc() || ptr != last)
        return std::nullopt;
    constexpr unsigned long long limit = 9223372036854775807ULL;
    // The negative range reaches one further: 9223372036854775808 passes only with a minus.
    if (magnitude > limit + (negative ? 1 : 0))
        return std::nullopt;
    // That one magnitude doesn't fit a long long before it is negated, so the minimum is returned
    // directly.
    if (negative)
        return magnitude == limit + 1 ? std::numeric_limits<long long>::min() : -static_cast<long long>(magnitude);
    return static_cast<long long>(magnitude);
}

bool sameWord(const QString& a, const QString& b)
{
    // The plain comparison spares the normalising when the texts are already identical. Otherwise
    // "é" as one character equals "e" followed by a combining accent.
    return a == b || a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

} // namespace kestrava
