#include "platform/web/WebWindow.h"

#include "platform/web/WebView.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace kestrava {

WebWindow::WebWindow(WebView& view, QSize viewport)
    : view_(view)
    , window_(std::make_unique<QQuickWindow>())
{
    window_->setFlags(Qt::Tool | Qt::FramelessWindowHint);
    window_->setPosition(-10000, -10000);
    view_.item()->setParentItem(window_->contentItem());
    resize(viewport);
    window_->show();
}

WebWindow::~WebWindow()
{
    view_.item()->setParentItem(nullptr);
}

void WebWindow::resize(QSize viewport)
{
    window_->resize(viewport);
    view_.item()->setSize(viewport);
}

} // namespace kestrava
