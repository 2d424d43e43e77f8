#pragma once

#include "panels/stage/PageFit.h"
#include "render/CameraState.h"

#include <QQuickWidget>

#include <memory>

class QQuickItem;

namespace kestrava {

class PageTransform;
class WebViewPlace;

// The live page on the stage: a Quick scene whose clipping item fills the widget and shows the engine's own web
// view under the camera (PageFit), so the real page stays interactive at any zoom. The page moves in while the
// widget is shown and has a size, and goes back to its place when the widget hides or goes. Made from a place,
// whose web view has already chosen the process's scene graph, as Quick needs before its first window.
class PageHost final : public QQuickWidget {
    Q_OBJECT

public:
    explicit PageHost(WebViewPlace& place, QWidget* parent = nullptr);
    ~PageHost() override;

    // CSS pixels the page is laid out at across; its height follows the widget's proportions.
    void setPageWidth(double width);
    void setCamera(const CameraState& camera);
    // Whether the pointer and the keys reach the page.
    void setInteractive(bool interactive);

    const PageFit& fit() const { return fit_; }
    // The item the page is shown in.
    QQuickItem& camera() const { return *camera_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Asks for the page's size and scale, moves it in when it can show, and frames it.
    void reframe();

    WebViewPlace& place_;
    std::unique_ptr<QQuickItem> clip_;
    std::unique_ptr<QQuickItem> camera_;
    PageTransform* transform_ = nullptr; // owned by camera_
    double pageWidth_ = 1440;
    CameraState cameraState_;
    PageFit fit_;
};

} // namespace kestrava
