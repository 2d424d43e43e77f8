#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QSize>

#include <memory>

class QQuickWindow;

namespace kestrava {

class WebView;

// An off-screen window that shows a web view at a fixed size in CSS pixels, for runs
// without the editor's stage. The page keeps rendering although no one sees it.
class WebWindow {
public:
    WebWindow(WebView& view, QSize viewport);
    ~WebWindow();
    WebWindow(const WebWindow&) = delete;
    WebWindow& operator=(const WebWindow&) = delete;

    void resize(QSize viewport);
    QQuickWindow& window() const { return *window_; }

private:
    QPointer<QQuickItem> item_; // gone if the view goes first
    std::unique_ptr<QQuickWindow> window_;
};

} // namespace kestrava
