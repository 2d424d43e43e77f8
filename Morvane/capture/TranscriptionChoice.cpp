#include "capture/TranscriptionChoice.h"

#include <QLocale>

namespace kestrava {
namespace {

// The English name of the identifier's language code ("de_DE" gives "German"); the code itself
// when no name is known, the whole identifier when it has no code.
QString languageName(const QString& identifier)
{
    QString code = identifier.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0);
    if (code.isEmpty())
        code = identifier;
    const QLocale::Language language = QLocale(code).language();
    if (language == QLocale::C || language == QLocale::AnyLanguage)
        return code;
    return QLocale::languageToString(language);
}

} // namespace

QString TranscriptionChoice::title() const
{
    if (const auto* device = std::get_if<Device>(&value))
        return QStringLiteral("On this computer \u00B7 ") + languageName(device->locale);
    if (std::holds_alternative<Scribe>(value))
        return QStringLiteral("ElevenLabs Scribe \u00B7 Auto");
    return QStringLiteral("Choose after recording");
}

} // namespace kestrava
