#pragma once

#include "snapshot/Command.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <utility>
#include <vector>

namespace kestrava {

// The interpreter's dispatch table: one row per command, tried in the order of their numbers. A family of
// commands adds its rows in its own file (add...Commands) and is listed once in CommandTable::standard(). Each
// word carries its line of `kestrava --help`.
class CommandTable {
public:
    using Handler = QCoro::Task<void> (*)(Command&);

    // A command word, the arguments it takes (empty for none) and what it does, in a few words.
    struct Word {
        Word(QString name, const char* arguments = "", const char* summary = "")
            : name(std::move(name))
            , arguments(arguments)
            , summary(summary)
        {
        }

        QString name;
        const char* arguments;
        const char* summary;
    };

    // A condition on the count of the argument's numbers; a row whose guard fails does not match.
    struct Guard {
        enum class Kind { none, atLeast, exactly };
        Kind kind = Kind::none;
        std::size_t count = 0;

        static Guard atLeast(std::size_t count) { return {Kind::atLeast, count}; }
        static Guard exactly(std::size_t count) { return {Kind::exactly, count}; }
        bool holds(std::size_t numbers) const;
    };

    struct Row {
        int order = 0;
        std::vector<Word> words;
        Handler run = nullptr;
        Guard guard;
    };

    // Adds a row at `order` (rows with lower numbers are tried first).
    void add(int order, std::vector<Word> words, Handler run);
    void add(int order, std::vector<Word> words, Handler run, Guard guard);
    // The first row whose word equals the command word and whose guard holds, or none.
    const Row* match(const CommandText& text) const;
    const std::vector<Row>& rows() const { return rows_; }
    // One line per word, in the order of the rows: two blanks, the word and its arguments, then its summary.
    QString help() const;

    // The rows of every family that has landed.
    static const CommandTable& standard();

private:
    std::vector<Row> rows_;
};

// The families of the standard table, each in its own file.
void addProjectCommands(CommandTable& table);
void addReportCommands(CommandTable& table);
void addHistoryCommands(CommandTable& table);
void addPointerCommands(CommandTable& table);
void addPanelCommands(CommandTable& table);
void addEditorCommands(CommandTable& table);
void addVoiceCommands(CommandTable& table);
void addTimelineCommands(CommandTable& table);
void addSceneEditorCommands(CommandTable& table);
void addVideoCommands(CommandTable& table);
void addMusicCommands(CommandTable& table);
void addWalkthroughCommands(CommandTable& table);
void addFilmCommands(CommandTable& table);
void addMotionCommands(CommandTable& table);

} // namespace kestrava
