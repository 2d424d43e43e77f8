/*
 * Shows the page's item in a frameless window placed far off screen, and takes the item out again
 * before that window is destroyed.
 */
#include "platform/web/WebWindow.h"

#include "platform/web/WebView.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace kestrava {

WebWindow::WebWindow(WebView& view, QSize viewport)
    : item_(view.item())
    , window_(std::make_unique<QQuickWindow>())
{
    window_->setFlags(Qt::Tool | Qt::FramelessWindowHint);
    window_->setPosition(-10000, -10000);
    item_->setParentItem(window_->contentItem());
    resize(viewport);
    window_->show();
}

WebWindow::~WebWindow()
{
    if (item_)
        item_->setParentItem(nullptr);
}

void WebWindow::resize(QSize viewport)
{
    window_->resize(viewport);
    // The window's content item does not stretch its children, so the page is sized separately.
    if (item_)
        item_->setSize(viewport);
}

} // namespace kestrava
