#pragma once

#include <QString>

#include <string>

namespace kestrava::text {

// Length in UTF-16 code units, as text fields and page scripts count it.
inline qsizetype utf16Length(const QString& text) { return text.size(); }

// Number of user-perceived characters (extended grapheme clusters).
qsizetype graphemeCount(const QString& text);

// The first `limit` graphemes of `text`; never splits a cluster.
QString truncatedToGraphemes(const QString& text, qsizetype limit);

// The most of one text a label, a field or a tooltip lays out, in UTF-16 code units: laying out a
// long unbroken text costs the square of its length. Stored texts keep their whole length.
constexpr qsizetype shownLimit = 4000;

// How much of `text` is laid out: all of it up to `shownLimit`, else `shownLimit` less a split
// surrogate pair.
qsizetype shownLength(const QString& text);

// `text` as a label or a tooltip shows it: cut at `shownLength`, with "…" when cut.
QString shown(const QString& text);

// `text` without leading and trailing Unicode white space and line breaks.
QString trimmed(const QString& text);

// `value` with exactly `decimals` digits after a '.', like "%.Nf" in the C locale,
// whatever the process locale is.
std::string formatFixed(double value, int decimals);
QString formatFixedQ(double value, int decimals);

} // namespace kestrava::text
