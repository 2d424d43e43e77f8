/*
 * Turns moods, lengths, levels and operations into the strings the music views show. The functions
 * keep no state and leave it to the caller to update a label.
 */
#include "panels/music/MusicTexts.h"

#include "base/Text.h"
#include "model/EnumCases.h"
#include "shell/kit/Format.h"

#include <cmath>

namespace kestrava {

QString MusicTexts::title(MusicMood mood)
{
    return storedName(mood);
}

QString MusicTexts::costNote(bool hasKey, double duration)
{
    if (!hasKey)
        return QStringLiteral("Use your own key to generate an instrumental, or import a local track for free.");
    // Rounds milliseconds up to whole seconds: 12001 gives 13, while 12000 stays 12.
    const auto seconds = (MusicBrief::length(duration) + 999) / 1000;
    QString note
        = QStringLiteral("About ") + QString::number(seconds) + QStringLiteral(" seconds of instrumental music.");
    if (duration > 60)
        note += QStringLiteral(" The music loops to fit.");
    return note + QStringLiteral(" Uses your ElevenLabs credits.");
}

QString MusicTexts::detail(double trackDuration, double videoDuration)
{
    QString line = Format::timecode(trackDuration);
    // The tolerance hides tiny differences. For a 30 s video, a track of 29.95 s gets no loop note
    // and one of 29.8 s does.
    if (trackDuration + 0.1 < videoDuration)
        line += QString::fromUtf8(" · Loops with a crossfade");
    return line;
}

QString MusicTexts::percent(double level, const QLocale& locale)
{
    return Format::percent(level * 100, 0, locale);
}

QString MusicTexts::progress(MusicOperation operation)
{
    // Any operation other than importing reads as composing.
    return operation == MusicOperation::importing ? QString::fromUtf8("Importing audio…")
                                                  : QString::fromUtf8("Composing music…");
}

QString MusicTexts::summary(const std::optional<MusicBrief>& brief)
{
    if (!brief)
        return QStringLiteral("Off");
    // Trimming comes before cutting, so leading blanks do not use up the 52 characters.
    if (brief->mood == MusicMood::custom)
        return text::truncatedToGraphemes(text::trimmed(brief->description), 52);
    return title(brief->mood);
}

} // namespace kestrava
