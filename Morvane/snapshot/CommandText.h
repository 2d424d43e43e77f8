#pragma once

#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

namespace kestrava {

// One line of a snapshot command file as the interpreter reads it. A blank is U+0020 only; a tab or any
// other white space belongs to the word it stands in.
struct CommandText {
    // The first run of non-blank characters; empty for a line of blanks.
    QString word;
    // Everything after the blank that ends the word, unchanged; empty when nothing follows that blank.
    QString argument;
    // The blank-separated words of the argument that read as numbers, in order.
    std::vector<double> numbers;
    // The argument split at its first blank: the first word and, when anything follows, the rest.
    std::vector<QString> parts;

    static CommandText parse(const QString& line);

    // The 1-based position named by the first part, when that is a whole number from 1 to `count`.
    std::optional<std::size_t> position(std::size_t count) const;
};

// All of `word` read as a double in the C locale (sign, decimal or hexadecimal digits, fraction, exponent,
// infinity, not-a-number); none when anything is left over or it begins with white space.
std::optional<double> readNumber(const QString& word);

// Decimal digits with an optional "+" or "-" and nothing else, within the 64-bit range.
std::optional<long long> readWholeNumber(const QString& word);

// The same Unicode text: canonically equivalent texts are equal, case counts.
bool sameWord(const QString& a, const QString& b);

} // namespace kestrava
