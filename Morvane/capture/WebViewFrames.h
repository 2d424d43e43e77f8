#pragma once

#include "capture/SnapshotSource.h"

#include <stop_token>

namespace kestrava {

class WebView;

// The pictures of a web view, for recording it.
class WebViewFrames final : public SnapshotSource {
public:
    explicit WebViewFrames(WebView& view)
        : view_(view)
    {
    }

    std::optional<double> windowScale() const override;
    QCoro::Task<QImage> snapshot(double width) override;

    // Waits, a second at most, until the page lays out `points` wide and draws at `ratio` device pixels per CSS
    // pixel, so that the first picture of a take after a change of render scale is whole. Throws only Cancelled.
    QCoro::Task<void> settle(double points, double ratio, std::stop_token token);

private:
    WebView& view_;
};

} // namespace kestrava
