#pragma once

#include <QString>

#include <cstdio>
#include <mutex>

namespace kestrava {

// One line of progress on a terminal, redrawn in place, with whole lines (errors, results) written around it.
// On a stream that is not a terminal the progress is left out and whole lines pass unchanged. Thread-safe.
class TerminalLine {
public:
    explicit TerminalLine(std::FILE* stream);
    // Takes the progress line off the screen.
    ~TerminalLine();
    TerminalLine(const TerminalLine&) = delete;
    TerminalLine& operator=(const TerminalLine&) = delete;

    bool onTerminal() const { return terminal_; }
    // Shows `text` in place of the progress shown before; nothing when it is the same.
    void show(const QString& text);
    // Takes the progress line off the screen; the next show() draws it again.
    void clear();
    // Writes `text` and a line feed to `stream`, which may be another stream on the same terminal, with the
    // progress line cleared first.
    void writeLine(std::FILE* stream, const QString& text);

private:
    void clearLocked();

    std::FILE* stream_;
    bool terminal_;
    std::mutex mutex_;
    QString shown_;
};

} // namespace kestrava
