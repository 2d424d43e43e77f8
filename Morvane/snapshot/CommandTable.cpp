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

void CommandTable::add(int order, QStringList words, Handler run)
{
    add(order, std::move(words), run, Guard{});
}

void CommandTable::add(int order, QStringList words, Handler run, Guard guard)
{
    for (const Row& row : rows_)
        for (const QString& word : words)
            if (row.order == order || row.words.contains(word))
                throw std::logic_error("a command row is added twice");
    const auto place
        = std::upper_bound(rows_.begin(), rows_.end(), order, [](int o, const Row& row) { return o < row.order; });
    rows_.insert(place, Row{order, std::move(words), run, guard});
}

const CommandTable::Row* CommandTable::match(const CommandText& text) const
{
    for (const Row& row : rows_)
        for (const QString& word : row.words)
            if (sameWord(text.word, word) && row.guard.holds(text.numbers.size()))
                return &row;
    return nullptr;
}

const CommandTable& CommandTable::standard()
{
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
