/*
 * Checks which texts may become a scene label: label() collapses white space and returns the text
 * if it is short, plain wording, and nothing otherwise.
 */
#include "capture/WalkthroughText.h"

#include <gtest/gtest.h>

using namespace kestrava;

TEST(WalkthroughLabel, CollapsesWhiteSpace)
{
    EXPECT_EQ(WalkthroughText::label(QStringLiteral("  Save   changes \n")), QStringLiteral("Save changes"));
    // A tab and a no-break space count as white space as well.
    EXPECT_EQ(WalkthroughText::label(QStringLiteral("New\tproject\u00A0board")), QStringLiteral("New project board"));
}

TEST(WalkthroughLabel, AcceptsAndRejects)
{
    struct Case {
        QString text;
        bool usable;
    };
    // Five short words that add up to exactly 56 characters, so that the one letter added in the
    // table trips the length limit and not a limit on words.
    const QString fiftySix = QString(QLatin1Char('a')).repeated(10) + QStringLiteral(" ")
        + QString(QLatin1Char('b')).repeated(10) + QStringLiteral(" ") + QString(QLatin1Char('c')).repeated(10)
        + QStringLiteral(" ") + QString(QLatin1Char('d')).repeated(10) + QStringLiteral(" ")
        + QString(QLatin1Char('e')).repeated(12);
    ASSERT_EQ(fiftySix.size(), 56);
    // Eight words pass and ten do not; a word of 20 letters passes and one of 25 does not. A
    // single digit as in Q4 is fine, but the four of 2024 are not. Sensitive words are matched
    // without regard to case and also inside other words, so Hotpot is refused for its otp and
    // Tokenizer for its token. A dot is refused between letters, as in index.html, but allowed at
    // the end.
    const Case cases[] = {
        {QStringLiteral("OK"), true},
        {QStringLiteral("A"), false},
        {fiftySix, true},
        {fiftySix + QStringLiteral("f"), false},
        {QStringLiteral("one two three four five six seven eight"), true},
        {QStringLiteral("a b c d e f g h i j"), false},
        {QStringLiteral("2024 Report"), false},
        {QStringLiteral("mail me@example"), false},
        {QStringLiteral("Settings/Privacy"), false},
        {QStringLiteral("12:30"), false},
        {QStringLiteral("Total = 5"), false},
        {QStringLiteral("Loading\u2026"), false},
        {QStringLiteral("\u2022\u2022\u2022\u2022\u2022\u2022"), false},
        {QStringLiteral("\u25CF\u25CF\u25CF key"), false},
        {QStringLiteral("Dot \u00B7 separated"), false},
        {QStringLiteral("Star *"), false},
        {QStringLiteral("C:\\Users"), false},
        {QStringLiteral("index.html"), false},
        {QStringLiteral("Enter password"), false},
        {QStringLiteral("Q4 Launch"), true},
        {QStringLiteral("Beta 2"), true},
        {QStringLiteral("Q3 plan"), true},
        {QStringLiteral("123"), false},
        {QStringLiteral("Hotpot"), false},
        {QStringLiteral("Tokenizer"), false},
        {QStringLiteral("SIGN IN"), false},
        {QStringLiteral("Your API Key"), false},
        {QStringLiteral("Passwort vergessen"), false},
        {QStringLiteral("abcdefghijklmnopqrstuvwxy"), false},
        {QStringLiteral("abcdefghijklmnopqrst"), true},
        {QStringLiteral("End."), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WalkthroughText::label(c.text).has_value(), c.usable) << c.text.toStdString();
}

TEST(WalkthroughLabel, MatchesBeyondAscii)
{
    // Digits and word characters of other scripts count too; letters of any script are letters.
    EXPECT_FALSE(WalkthroughText::label(QStringLiteral("Bericht \u0662\u0660\u0662\u0664")));
    EXPECT_FALSE(WalkthroughText::label(QStringLiteral("\u00E9t\u00E9.\u00E9t\u00E9")));
    EXPECT_EQ(WalkthroughText::label(QStringLiteral("\u4FDD\u5B58")), QStringLiteral("\u4FDD\u5B58"));
    EXPECT_EQ(WalkthroughText::label(QStringLiteral("Caf\u00E9 menu")), QStringLiteral("Caf\u00E9 menu"));
    // Length counts user-perceived characters: an emoji family with a letter is three.
    EXPECT_TRUE(WalkthroughText::label(QString::fromUtf8("a\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9 b")));
    // A letter with its combining accent is one character, so it is as short as A and refused like
    // it.
    EXPECT_FALSE(WalkthroughText::label(QString::fromUtf8("e\xCC\x81")));
}
