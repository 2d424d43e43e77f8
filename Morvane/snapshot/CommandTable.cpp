/*
 * Keeps the command rows sorted by their order number and finds the row for a parsed line. The
 * families may register in any sequence, since add() puts each row in its place; match() and
 * help() then walk the same sorted list. The standard table is built once and shared as a
 * constant.
 */
#include "snapshot/CommandTable.h"

#include <algorithm>
#include <stdexcept>

namespace kestrava {

bool CommandTable::Guard::holds(std::size_t numbers) const
{
    switch (kind) {
    case Kind::none:
        return true;
    case Kind::atLeast:
        return numbers >= count;
    case Kind::exactly:
        return numbers == count;
    }
    return false;
}

void CommandTable::add(int order, std::vector<Word> words, Handler run)
{
    add(order, std::move(words), run, Guard{});
}

void CommandTable::add(int order, std::vector<Word> words, Handler run, Guard guard)
{
    // An order number or word name already in the table throws before anything is inserted, so a
    // clash leaves the rows unchanged.
    for (const Row& row : rows_)
        for (const Word& word : words)
            if (row.order == order
                || std::any_of(row.words.begin(), row.words.end(), [&](const Word& w) { return w.name == word.name; }))
                throw std::logic_error("a command row is added twice");
    // Finds the first row with a higher number: with 110 and 114 present, 112 goes between them.
    const auto place
        = std::upper_bound(rows_.begin(), rows_.end(), order, [](int o, const Row& row) { return o < row.order; });
    rows_.insert(place, Row{order, std::move(words), run, guard});
}

const CommandTable::Row* CommandTable::match(const CommandText& text) const
{
    // The guard is tested together with the name, so "size 800" finds no row when "size" asks for
    // exactly two numbers. The returned pointer refers into the vector, and adding another row can
    // make it invalid.
    for (const Row& row : rows_)
        for (const Word& word : row.words)
            if (sameWord(text.word, word.name) && row.guard.holds(text.numbers.size()))
                return &row;
    return nullptr;
}

QString CommandTable::help() const
{
    // Summaries start in this column, or on a line of their own below a longer word.
    constexpr qsizetype column = 33;
    QString text;
    for (const Row& row : rows_)
        for (const Word& word : row.words) {
            QString usage = QStringLiteral("  ") + word.name;
            if (*word.arguments)
                usage += QLatin1Char(' ') + QString::fromUtf8(word.arguments);
            // Usage of up to 32 characters is padded to 33, which leaves at least one blank before
            // the summary. From 33 characters on, the summary moves to the next line, indented by
            // the same 33 blanks.
            text += usage.size() < column ? usage.leftJustified(column)
                                          : usage + QLatin1Char('\n') + QString(column, QLatin1Char(' '));
            text += QString::fromUtf8(word.summary) + QLatin1Char('\n');
        }
    return text;
}

const CommandTable& CommandTable::standard()
{
    // Built on the first call. A clash between two families throws from here, and a later call
    // would try to build the table again.
    static const CommandTable table = [] {
        CommandTable rows;
        addProjectCommands(rows);
        addReportCommands(rows);
        addHistoryCommands(rows);
        addPointerCommands(rows);
        addPanelCommands(rows);
        addEditorCommands(rows);
        addVoiceCommands(rows);
        addTimelineCommands(rows);
        addSceneEditorCommands(rows);
        addVideoCommands(rows);
        addMusicCommands(rows);
        addWalkthroughCommands(rows);
        addFilmCommands(rows);
        addMotionCommands(rows);
        return rows;
    }();
    return table;
}

} // namespace kestrava
