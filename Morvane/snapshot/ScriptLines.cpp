/*
 * Reads a command file and cuts its text into lines. Reading comes first and yields either the
 * whole decoded text or nothing, so a partly readable file never gives a shortened script. The
 * splitting works on any text, cannot fail, and returns an empty list for empty input.
 */
#include "snapshot/ScriptLines.h"

#include <QFile>
#include <QStringDecoder>

namespace kestrava {

namespace {

bool endsLine(QChar c)
{
    switch (c.unicode()) {
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x85:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

} // namespace

std::vector<QString> scriptLines(const QString& text)
{
    std::vector<QString> lines;
    qsizetype start = 0;
    // The loop runs one step past the last character, so the end of the text closes a final line
    // that has no newline.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !endsLine(text.at(i)))
            continue;
        if (i > start)
            lines.push_back(text.mid(start, i - start));
        // Steps over the LF of a CR LF pair. For "a\r\nb", the CR at 1 closes "a", i moves to 2,
        // and the next line starts at 3.
        if (i + 1 < text.size() && text.at(i) == u'\r' && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    return lines;
}

std::optional<QString> readScript(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // readAll returns just the bytes, so a read that failed midway shows up only in the file's
    // error state.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    // Stateless makes a multi-byte sequence cut off at the end of the file an error instead of
    // keeping it for a later call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode returns a lazy result that is converted on assignment to a QString. The explicit type
    // is needed, because hasError below tells nothing about these bytes until the conversion has
    // run.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace kestrava
