#pragma once

#include "capture/FrameSource.h"

namespace kestrava {

class WebView;

// The pictures of a web view, for recording it.
class WebViewFrames final : public FrameSource {
public:
    explicit WebViewFrames(WebView& view)
        : view_(view)
    {
    }

    std::optional<double> windowScale() const override;
    QCoro::Task<QImage> snapshot(double width) override;

private:
    WebView& view_;
};

} // namespace kestrava
