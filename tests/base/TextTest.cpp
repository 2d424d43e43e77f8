/*
 * Checks the text helpers on input where UTF-16 units, code points and visible characters differ,
 * on Unicode white space, and on number formatting under a foreign locale.
 */
#include "base/Text.h"

#include <clocale>

#include <gtest/gtest.h>

using namespace kestrava;

TEST(Text, CountsUtf16UnitsAndGraphemes)
{
    // The family is three emoji of two units each with two joiners, 8 units but one grapheme; a
    // and b bring it to 10 units and 3 graphemes.
    const QString family = QString::fromUtf8("a\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7" "b"); // a👨‍👩‍👧b
    const QString accented = QString::fromUtf8("e\xCC\x81t\xC3\xA9"); // e + combining acute, t, é
    struct Case {
        QString text;
        qsizetype utf16;
        qsizetype graphemes;
    };
    for (const auto& [text, utf16, graphemes] : {Case{QString(), 0, 0}, Case{QStringLiteral("abc"), 3, 3},
                                                 Case{family, 10, 3}, Case{accented, 4, 3}}) {
        EXPECT_EQ(text::utf16Length(text), utf16) << text.toStdString();
        EXPECT_EQ(text::graphemeCount(text), graphemes) << text.toStdString();
    }
}

TEST(Text, TruncationNeverSplitsAGrapheme)
{
    const QString family = QString::fromUtf8("a\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7" "b");
    EXPECT_EQ(text::truncatedToGraphemes(family, 1), QStringLiteral("a"));
    // Nine units are the a plus the whole eight-unit family.
    EXPECT_EQ(text::truncatedToGraphemes(family, 2), family.left(9));
    EXPECT_EQ(text::truncatedToGraphemes(family, 3), family);
    EXPECT_EQ(text::truncatedToGraphemes(family, 99), family);
    EXPECT_EQ(text::truncatedToGraphemes(family, 0), QString());
}

TEST(Text, TrimsUnicodeWhiteSpaceAndLineBreaks)
{
    // The padding includes a no-break space, an em space, an ideographic space and a line
    // separator.
    const QString padded = QString::fromUtf8("\xC2\xA0\xE2\x80\x83\t\n hello world \r\n\xE3\x80\x80\xE2\x80\xA8");
    EXPECT_EQ(text::trimmed(padded), QStringLiteral("hello world"));
    EXPECT_EQ(text::trimmed(QStringLiteral(" \n ")), QString());
}

TEST(Text, FixedFormattingIgnoresTheProcessLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the returned string.
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(text::formatFixed(1.25, 1), "1.2"); // round half to even on the exact binary value
    // 2.35 is stored slightly above its decimal value, so it rounds up, unlike the exact tie 1.25.
    EXPECT_EQ(text::formatFixed(2.35, 1), "2.4");
    EXPECT_EQ(text::formatFixed(-0.04, 1), "-0.0");
    EXPECT_EQ(text::formatFixed(12.0, 0), "12");
    EXPECT_EQ(text::formatFixed(1234567.891, 2), "1234567.89");
    EXPECT_EQ(text::formatFixedQ(0.5, 3), QStringLiteral("0.500"));
    std::setlocale(LC_NUMERIC, saved.c_str());
}
