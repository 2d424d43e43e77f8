#include "capture/WebViewFrames.h"

#include "platform/web/WebView.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <cmath>

namespace kestrava {

std::optional<double> WebViewFrames::windowScale() const
{
    const QQuickWindow* window = view_.item()->window();
    if (!window)
        return std::nullopt;
    return window->effectiveDevicePixelRatio();
}

QCoro::Task<void> WebViewFrames::settle(double points, double ratio, std::stop_token token)
{
    // A frame of the page, or a tenth of a second where a hidden page draws none.
    static const QString script = QStringLiteral(R"(
const next = () => Promise.race([
    new Promise((done) => requestAnimationFrame(done)), new Promise((done) => setTimeout(done, 100))]);
const deadline = performance.now() + 1000;
while (performance.now() < deadline
    && (window.innerWidth !== width || Math.abs(window.devicePixelRatio - ratio) > 0.01))
    await next();
await next();
await next();
)");
    Json arguments = Json::object();
    arguments["width"] = points;
    arguments["ratio"] = ratio;
    try {
        co_await view_.call(WebWorld::application, script, std::move(arguments), token);
    } catch (const WebScriptError&) {
        // A page that cannot run the wait is recorded as it draws.
    }
}

QCoro::Task<QImage> WebViewFrames::snapshot(double width)
{
    const int pixels = static_cast<int>(std::lround(width * windowScale().value_or(1)));
    co_return co_await view_.snapshot(pixels, {});
}

} // namespace kestrava
