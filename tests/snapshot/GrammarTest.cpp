#include "snapshot/CommandTable.h"
#include "snapshot/CommandText.h"
#include "snapshot/ReportText.h"
#include "snapshot/ScriptLines.h"
#include "snapshot/SnapshotRequest.h"
#include "support/TempDir.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

using namespace kestrava;

namespace {

QString q(const char* text)
{
    return QString::fromUtf8(text);
}

std::vector<QString> texts(std::initializer_list<const char*> items)
{
    std::vector<QString> result;
    for (const char* item : items)
        result.push_back(q(item));
    return result;
}

constexpr double inf = std::numeric_limits<double>::infinity();

} // namespace

TEST(Grammar, SplitsLinesIntoWordArgumentNumbersAndParts)
{
    struct Case {
        const char* line;
        const char* word;
        const char* argument;
        std::vector<double> numbers;
        std::vector<QString> parts;
    };
    const Case cases[] = {
        {"walk", "walk", "", {}, {}},
        {"walk ", "walk", "", {}, {}},
        {"walk  x", "walk", " x", {}, texts({"x"})},
        {"walk   ", "walk", "  ", {}, {}},
        {"   product  Acme Tools", "product", " Acme Tools", {}, texts({"Acme", "Tools"})},
        {"walk\tx", "walk\tx", "", {}, {}},
        {"edit 2 abc 3", "edit", "2 abc 3", {2, 3}, texts({"2", "abc 3"})},
        {"text 2  two  words ", "text", "2  two  words ", {2}, texts({"2", " two  words "})},
        {"text 2 ", "text", "2 ", {2}, texts({"2"})},
        {"   ", "", "", {}, {}},
        // A number is the whole word, with no white space before it: a tab belongs to the word.
        {"wait \t2 2abc 2\t", "wait", "\t2 2abc 2\t", {}, texts({"\t2", "2abc 2\t"})},
        {"n 0x10 +2 1.5 -0 1e3 .5 99", "n", "0x10 +2 1.5 -0 1e3 .5 99", {16, 2, 1.5, -0.0, 1000, 0.5, 99},
            texts({"0x10", "+2 1.5 -0 1e3 .5 99"})},
        {"n inf -infinity 1,5 x1", "n", "inf -infinity 1,5 x1", {inf, -inf}, texts({"inf", "-infinity 1,5 x1"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const CommandText text = CommandText::parse(q(c.line));
        EXPECT_EQ(text.word, q(c.word));
        EXPECT_EQ(text.argument, q(c.argument));
        EXPECT_EQ(text.numbers, c.numbers);
        EXPECT_EQ(text.parts, c.parts);
    }
    const CommandText nan = CommandText::parse(QStringLiteral("n nan"));
    ASSERT_EQ(nan.numbers.size(), 1u);
    EXPECT_TRUE(std::isnan(nan.numbers[0]));
}

TEST(Grammar, NumbersTheSceneOnlyWithAWholeNumberInRange)
{
    struct Case {
        const char* argument;
        std::optional<std::size_t> position;
    };
    const Case cases[] = {{"+2", 2}, {"5 rest", 5}, {"1", 1}, {"0", std::nullopt}, {"-1", std::nullopt},
        {"1.5", std::nullopt}, {"abc", std::nullopt}, {"99", std::nullopt}, {"0x2", std::nullopt}, {"", std::nullopt},
        {"2abc", std::nullopt}, {"99999999999999999999", std::nullopt}, {"-9223372036854775808", std::nullopt},
        {"\xd9\xa2", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        EXPECT_EQ(CommandText::parse(q("edit ") + q(c.argument)).position(5), c.position);
    }
    EXPECT_EQ(readWholeNumber(QStringLiteral("-9223372036854775808")), std::numeric_limits<long long>::min());
    EXPECT_EQ(readWholeNumber(QStringLiteral("9223372036854775808")), std::nullopt);
}

TEST(Grammar, MatchesWordsExactlyUpToCanonicalEquivalenceWithItsGuards)
{
    CommandTable table;
    const CommandTable::Handler run = [](Command&) -> QCoro::Task<void> { co_return; };
    table.add(14, {QStringLiteral("point")}, run, CommandTable::Guard::atLeast(2));
    table.add(36, {QStringLiteral("check")}, run);
    table.add(105, {QStringLiteral("click")}, run, CommandTable::Guard::exactly(2));
    table.add(24, {QStringLiteral("caf\u00e9")}, run);
    struct Case {
        const char* line;
        bool matches;
    };
    const Case cases[] = {{"check", true}, {"Check", false}, {"check extra words", true}, {"point 1", false},
        {"point 1 2", true}, {"point 1 2 3", true}, {"click 1", false}, {"click 1 2", true}, {"click 1 2 3", false},
        {"cafe\xcc\x81", true}, {"walk", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(table.match(CommandText::parse(q(c.line))) != nullptr, c.matches);
    }
    EXPECT_EQ(table.rows().front().order, 14);
    EXPECT_EQ(table.rows().back().order, 105);
    EXPECT_THROW(table.add(37, {QStringLiteral("check")}, run), std::logic_error);
}

// The help lists each word with its arguments and summary; a word too long for the column puts its summary on
// the next line.
TEST(Grammar, HelpHasALinePerWordInTableOrder)
{
    CommandTable table;
    const CommandTable::Handler run = [](Command&) -> QCoro::Task<void> { co_return; };
    table.add(36, {{"check", "", "print the project report"}}, run);
    table.add(14, {{"point", "X Y [CLICK]", "move the pointer"}}, run, CommandTable::Guard::atLeast(2));
    table.add(69, {{"undo", "", "undo"}, {"redo", "", "redo"}}, run);
    table.add(93, {{"music", "toggle|duck|remove|show|LEVEL", "change the music"}}, run);
    EXPECT_EQ(table.help(),
        q("  point X Y [CLICK]              move the pointer\n"
          "  check                          print the project report\n"
          "  undo                           undo\n"
          "  redo                           redo\n"
          "  music toggle|duck|remove|show|LEVEL\n"
          "                                 change the music\n"));
}

// `kestrava --help` is made from the standard table, so every word the interpreter knows needs its line.
TEST(Grammar, EveryStandardWordSaysWhatItDoes)
{
    const CommandTable& table = CommandTable::standard();
    const QStringList lines = table.help().split(QLatin1Char('\n'));
    for (const CommandTable::Row& row : table.rows())
        for (const CommandTable::Word& word : row.words) {
            SCOPED_TRACE(word.name.toStdString());
            EXPECT_STRNE(word.summary, "") << "every word needs its line in kestrava --help";
            const QString usage = QStringLiteral("  ") + word.name
                + (*word.arguments ? QStringLiteral(" ") + q(word.arguments) : QString());
            EXPECT_EQ(lines
                          .filter(QRegularExpression(
                              QStringLiteral("^") + QRegularExpression::escape(usage) + QStringLiteral("( |$)")))
                          .size(),
                1);
        }
}

TEST(Grammar, EveryNewlineEndsALineAndEmptyLinesAreDropped)
{
    EXPECT_EQ(scriptLines(q("a\nb\vc\fd\re\r\nf\xc2\x85g\xe2\x80\xa8h\xe2\x80\xa9i")),
        texts({"a", "b", "c", "d", "e", "f", "g", "h", "i"}));
    EXPECT_EQ(scriptLines(q("\n\r\n\n\r\rlast")), texts({"last"}));
    EXPECT_EQ(scriptLines(q("  \n\tx \r\n")), texts({"  ", "\tx "}));
    EXPECT_EQ(scriptLines(q("")), texts({}));
}

TEST(Grammar, PrintsNumbersInTheirShortestFormWithAFractionOrAnExponent)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {{1, "1.0"}, {0.25, "0.25"}, {100000, "100000.0"}, {0, "0.0"}, {-0.0, "-0.0"}, {-2.5, "-2.5"},
        {0.1 + 0.2, "0.30000000000000004"}, {1e-4, "0.0001"}, {9.5e-5, "9.5e-05"}, {1e16, "1e+16"},
        {9999999999999998, "9999999999999998.0"}, {123456.789, "123456.789"}, {inf, "inf"}, {-inf, "-inf"},
        {std::nan(""), "nan"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(report::number(c.value), q(c.text));
    }
    EXPECT_EQ(report::point({0.5, 0.25}), QStringLiteral("(0.5, 0.25)"));
    EXPECT_EQ(report::clock(3.14159), QStringLiteral("3.14"));
    EXPECT_EQ(report::state(PlanState::failed(QStringLiteral("No key"))), QStringLiteral("failed(\"No key\")"));
    EXPECT_EQ(report::state(RunState::running()), QStringLiteral("running"));
}

TEST(Grammar, ReadsAndPrintsTheSameUnderACommaDecimalLocale)
{
    const std::string before = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    EXPECT_EQ(CommandText::parse(QStringLiteral("n 1.5 1,5")).numbers, std::vector<double>{1.5});
    EXPECT_EQ(report::number(0.25), QStringLiteral("0.25"));
    EXPECT_EQ(report::clock(2.5), QStringLiteral("2.50"));
    std::setlocale(LC_ALL, before.c_str());
}

TEST(Grammar, TakesThePicturePathAfterTheFlagAndTheFirstScript)
{
    const QStringList only{QStringLiteral("--snapshot")};
    EXPECT_FALSE(SnapshotRequest::from(only));
    EXPECT_FALSE(SnapshotRequest::from({QStringLiteral("--export"), QStringLiteral("a.mp4")}));
    const auto direct = SnapshotRequest::from({QStringLiteral("--snapshot"), QStringLiteral("--script=a.txt")});
    ASSERT_TRUE(direct);
    EXPECT_EQ(direct->output, QStringLiteral("--script=a.txt"));
    EXPECT_EQ(direct->script, QStringLiteral("a.txt"));
    const auto two = SnapshotRequest::from({QStringLiteral("--script=first"), QStringLiteral("--onboarding"),
        QStringLiteral("--snapshot"), QStringLiteral("out"), QStringLiteral("--script=second")});
    ASSERT_TRUE(two);
    EXPECT_EQ(two->output, QStringLiteral("out"));
    EXPECT_EQ(two->script, QStringLiteral("first"));
    EXPECT_EQ(SnapshotRequest::from({QStringLiteral("--snapshot"), QStringLiteral("o.png")})->script, std::nullopt);
}

TEST(Grammar, ReadsOnlyValidUtf8Scripts)
{
    const test::TempDir folder;
    EXPECT_EQ(readScript(folder.write(QStringLiteral("good.txt"), "check\ntext 1 caf\xc3\xa9\n")),
        q("check\ntext 1 caf\xc3\xa9\n"));
    EXPECT_EQ(readScript(folder.write(QStringLiteral("bad.txt"), "check\n\xff\xfe")), std::nullopt);
    EXPECT_EQ(readScript(folder.write(QStringLiteral("cut.txt"), "caf\xc3")), std::nullopt);
    EXPECT_EQ(readScript(folder.file(QStringLiteral("missing.txt"))), std::nullopt);
    EXPECT_EQ(readScript(folder.path()), std::nullopt);
}
