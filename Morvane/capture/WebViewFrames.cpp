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

QCoro::Task<QImage> WebViewFrames::snapshot(double width)
{
    const int pixels = static_cast<int>(std::lround(width * windowScale().value_or(1)));
    co_return co_await view_.snapshot(pixels, {});
}

} // namespace kestrava
