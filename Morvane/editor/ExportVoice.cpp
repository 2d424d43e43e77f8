/*
 * Works out an export's sound flag and its summary text separately from the same facts.
 */
#include "editor/ExportVoice.h"

namespace kestrava {

namespace {

QString summaryOf(const ExportVoice::Facts& facts)
{
    // The format is asked first, so a GIF with three clips still reads "Silent GIF".
    if (facts.format == ExportSettings::Format::gif)
        return QStringLiteral("Silent GIF");
    if (!facts.voiceEnabled)
        return QStringLiteral("Muted");
    if (facts.usingMic)
        return QStringLiteral("Original microphone");
    if (facts.clips == 0)
        return facts.pending ? QStringLiteral("Draft only, no audio") : QStringLiteral("None");
    if (facts.stale)
        return QStringLiteral("Check changed lines");
    if (facts.clips == 1)
        return QStringLiteral("1 line");
    return QString::number(facts.clips) + QStringLiteral(" lines");
}

} // namespace

ExportVoice ExportVoice::of(const Facts& facts)
{
    // Stale or pending facts play no part here: two stale clips give true beside "Check changed
    // lines".
    const bool audio
        = facts.voiceEnabled && facts.format != ExportSettings::Format::gif && (facts.usingMic || facts.clips > 0);
    return {audio, summaryOf(facts)};
}

} // namespace kestrava
