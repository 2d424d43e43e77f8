/*
 * Checks a voice's sample address in steps, strictest form first, and hands back the parsed
 * address only when every check passes.
 */
#include "speech/Voice.h"

namespace kestrava {

namespace {

const QString webDomain = QStringLiteral("elevenlabs.io");
const QString sampleStorageHost = QStringLiteral("storage.googleapis.com");

} // namespace

std::optional<QUrl> Voice::sampleURL(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    const QUrl url(*text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return std::nullopt;
    if (!url.userName().isEmpty() || !url.password().isEmpty() || url.userInfo().contains(QLatin1Char(':')))
        return std::nullopt;
    // QUrl gives -1 when the text names no port, which for https means 443.
    if (url.port() != -1 && url.port() != 443)
        return std::nullopt;
    const QString host = url.host().toLower();
    // The added dot stops a foreign domain that merely ends in the same letters; the storage host
    // has to match whole.
    if (host != webDomain && !host.endsWith(QLatin1Char('.') + webDomain) && host != sampleStorageHost)
        return std::nullopt;
    return url;
}

} // namespace kestrava
