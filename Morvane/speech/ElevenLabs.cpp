#include "speech/ElevenLabs.h"

#include "model/VudovaHTTP.h"

namespace kestrava {

QString ElevenLabs::origin()
{
    QString text = VudovaHTTP::baseAddress("KESTRAVA_ELEVENLABS_URL", QUrl(QString::fromLatin1(defaultOrigin)))
                       .toString(QUrl::FullyEncoded);
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text;
}

QUrl ElevenLabs::url(const QString& pathAndQuery)
{
    return QUrl::fromEncoded((origin() + pathAndQuery).toUtf8(), QUrl::StrictMode);
}

std::optional<QString> ElevenLabs::pathSegment(const QString& text)
{
    if (text.isEmpty() || text == QLatin1String(".") || text == QLatin1String(".."))
        return std::nullopt;
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString ElevenLabs::queryValue(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace kestrava
