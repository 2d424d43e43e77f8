#include "speech/ElevenLabs.h"

#include <QHostAddress>
#include <QtGlobal>

namespace kestrava {

namespace {

bool loopback(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

QString ElevenLabs::origin()
{
    const QString override = qEnvironmentVariable("KESTRAVA_ELEVENLABS_URL");
    if (!override.isEmpty()) {
        const QUrl url(override, QUrl::StrictMode);
        const bool secure = url.scheme() == QLatin1String("https");
        const bool local = url.scheme() == QLatin1String("http") && loopback(url.host());
        if (url.isValid() && !url.host().isEmpty() && url.userInfo().isEmpty() && (secure || local)) {
            QString text = url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment).toString(QUrl::FullyEncoded);
            while (text.endsWith(QLatin1Char('/')))
                text.chop(1);
            return text;
        }
        qWarning("KESTRAVA_ELEVENLABS_URL is not an https address or a loopback http address; it is ignored.");
    }
    return QString::fromLatin1(defaultOrigin);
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
