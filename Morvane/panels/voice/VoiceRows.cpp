#include "panels/voice/VoiceRows.h"

namespace kestrava {

namespace {

const QString premade = QStringLiteral("premade");

// Upper case at the start of each run of non-blank characters, lower case elsewhere.
QString capitalised(const QString& text)
{
    QString result;
    result.reserve(text.size());
    bool wordStart = true;
    for (const QChar c : text) {
        result.append(wordStart ? c.toUpper() : c.toLower());
        wordStart = c.isSpace();
    }
    return result;
}

} // namespace

const QString VoiceRows::yourVoices = QStringLiteral("Your voices");
const QString VoiceRows::stockVoices = QStringLiteral("ElevenLabs voices");
const QString VoiceRows::nothingMatches = QStringLiteral("No matching voices. Try another name.");

bool VoiceRows::listed(const Voice& voice, const QString& filter)
{
    return filter.isEmpty() || voice.name.contains(filter, Qt::CaseInsensitive)
        || voice.category.contains(filter, Qt::CaseInsensitive);
}

std::vector<VoiceRow> VoiceRows::of(const std::vector<Voice>& voices, const QString& filter)
{
    std::vector<VoiceRow> rows;
    for (const bool stock : {false, true}) {
        bool headed = false;
        for (const Voice& voice : voices) {
            if ((voice.category == premade) != stock || !listed(voice, filter))
                continue;
            if (!headed)
                rows.push_back({VoiceRow::Kind::heading, stock ? stockVoices : yourVoices, {}});
            headed = true;
            rows.push_back({VoiceRow::Kind::voice, {}, voice});
        }
    }
    if (rows.empty())
        rows.push_back({VoiceRow::Kind::nothing, nothingMatches, {}});
    return rows;
}

QString VoiceRows::placeholder(std::size_t count)
{
    return QStringLiteral("Search ") + QString::number(count) + QStringLiteral(" voices");
}

QString VoiceRows::description(const Voice& voice)
{
    if (voice.category == premade)
        return voice.detail.value_or(QString());
    return capitalised(voice.category);
}

VoiceRows::Preview VoiceRows::preview(const Voice& voice, bool playing)
{
    const QString listen = QStringLiteral("Listen to ") + voice.name;
    if (!voice.preview)
        return {QStringLiteral("waveform"), QStringLiteral("No preview available"), listen};
    if (playing)
        return {QStringLiteral("stop.fill"), QStringLiteral("Stop preview"), QStringLiteral("Stop preview")};
    return {QStringLiteral("play.fill"), listen, listen};
}

} // namespace kestrava
