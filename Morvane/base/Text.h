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

// `text` without leading and trailing Unicode white space and line breaks.
QString trimmed(const QString& text);

// `value` with exactly `decimals` digits after a '.', like "%.Nf" in the C locale,
// whatever the process locale is.
std::string formatFixed(double value, int decimals);
QString formatFixedQ(double value, int decimals);

} // namespace kestrava::text
