/*
 * Turns a typed address into a checked web URL and builds the first script from it. project() gets
 * its URL from website(), which asks isLocal() which scheme to add, and isProjectAddress() sends a
 * finished URL back through website() so that both follow one set of rules. Nothing is cached, so
 * each call works from the current fields.
 */
#include "model/ProjectSetup.h"

#include "base/AppInfo.h"
#include "model/SampleProject.h"

#include <array>

namespace kestrava {

namespace {

bool isLocal(const QString& address)
{
    const QString lower = address.toLower();
    static const std::array<QString, 4> hosts{
        QStringLiteral("localhost"), QStringLiteral("127.0.0.1"), QStringLiteral("0.0.0.0"), QStringLiteral("[::1]")};
    for (const QString& host : hosts) {
        if (lower == host)
            return true;
        if (lower.startsWith(host)) {
            // The equality test above has failed, so the text is longer than the host and at()
            // stays in range. "localhost:3000" matches here, while "localhost.example.com" goes on
            // with a dot and does not.
            const QChar next = lower.at(host.size());
            if (next == u':' || next == u'/')
                return true;
        }
    }
    return false;
}

} // namespace

std::optional<QUrl> ProjectSetup::website() const
{
    QString text = address.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    for (const QChar c : text)
        if (c.isSpace())
            return std::nullopt;
    if (!text.contains(QStringLiteral("://")))
        text.prepend(isLocal(text) ? QStringLiteral("http://") : QStringLiteral("https://"));
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;
    if (url.host().isEmpty() || !url.userName().isEmpty() || !url.password().isEmpty())
        return std::nullopt;
    const int port = url.port();
    // port() gives -1 when the address names no port, so that value passes while 0 is refused.
    if (port != -1 && (port < 1 || port > 65535))
        return std::nullopt;
    return url;
}

bool ProjectSetup::isProjectAddress(const QUrl& url)
{
    if (url == AppInfo::sampleURL())
        return true;
    const QString scheme = url.scheme().toLower();
    // website() would add a scheme to a bare "example.com", so a URL without one has to be turned
    // away first.
    if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        return false;
    ProjectSetup setup;
    setup.address = url.toString(QUrl::FullyEncoded);
    return setup.website().has_value();
}

std::optional<DemoScript> ProjectSetup::project() const
{
    std::optional<DemoScript> script;
    if (source == Source::sample) {
        script.emplace(SampleProject::script());
    } else if (const auto url = website()) {
        script.emplace();
        script->url = *url;
        DemoStep open;
        open.action = StepAction::Navigate{};
        open.duration = 2.5;
        script->steps.push_back(std::move(open));
    } else {
        return std::nullopt;
    }
    script->aspectRatio = aspect;
    script->backdropPreset = backdrop;
    return script;
}

} // namespace kestrava
