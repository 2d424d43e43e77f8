#include "export/TerminalLine.h"

#include <unistd.h>

namespace kestrava {

namespace {

void write(std::FILE* stream, const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

// Back to the start of the line, then erase to its end.
constexpr const char* erase = "\r\033[K";

} // namespace

TerminalLine::TerminalLine(std::FILE* stream)
    : stream_(stream)
    , terminal_(::isatty(::fileno(stream)) == 1)
{
}

TerminalLine::~TerminalLine()
{
    clear();
}

void TerminalLine::show(const QString& text)
{
    const std::lock_guard lock(mutex_);
    if (!terminal_ || text == shown_)
        return;
    shown_ = text;
    write(stream_, erase + text.toUtf8());
}

void TerminalLine::clear()
{
    const std::lock_guard lock(mutex_);
    clearLocked();
}

void TerminalLine::writeLine(std::FILE* stream, const QString& text)
{
    const std::lock_guard lock(mutex_);
    clearLocked();
    write(stream, text.toUtf8() + '\n');
}

void TerminalLine::clearLocked()
{
    if (shown_.isEmpty())
        return;
    shown_.clear();
    write(stream_, erase);
}

} // namespace kestrava
