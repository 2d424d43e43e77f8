/*
 * Keeps one page in a host item, in an off-screen window while a hold lasts, or in no window.
 * Lending, releasing, requesting and holding record the change in members, then settle() moves and
 * sizes the page from that state.
 */
#include "platform/web/WebViewPlace.h"

#include "platform/web/WebView.h"
#include "platform/web/WebWindow.h"

#include <QQuickItem>

namespace kestrava {

WebViewPlace::Hold::Hold(WebViewPlace& place, QSizeF viewport)
    : place_(place)
{
    // A second hold would overwrite this size, and the first of the two to end would clear it for
    // both.
    place_.held_ = viewport;
    place_.settle();
}

WebViewPlace::Hold::~Hold()
{
    place_.held_.reset();
    place_.settle();
}

WebViewPlace::WebViewPlace(WebView& view)
    : view_(view)
{
}

WebViewPlace::~WebViewPlace()
{
    window_.reset();
    if (host_ && view_.item()->parentItem() == host_)
        view_.item()->setParentItem(nullptr);
}

void WebViewPlace::lend(QQuickItem& host)
{
    if (host_ == &host)
        return;
    if (host_)
        disconnect(host_, nullptr, this, nullptr);
    host_ = &host;
    // A host that goes without letting go has already dropped the page.
    connect(&host, &QObject::destroyed, this, [this] { leftHost(); });
    settle();
}

void WebViewPlace::release(const QQuickItem& host)
{
    if (host_ != &host)
        return;
    disconnect(host_, nullptr, this, nullptr);
    host_.clear();
    if (view_.item()->parentItem() == &host)
        view_.item()->setParentItem(nullptr);
    leftHost();
}

// host_ is already null here: release() clears it, and Qt resets a QPointer before destroyed() is
// emitted. So settle() takes one of the branches without a host.
void WebViewPlace::leftHost()
{
    // Off screen the page renders at its own scale again, unless a run has set one.
    if (!held_ && view_.pixelScale() != 1)
        view_.setPixelScale(1);
    settle();
}

void WebViewPlace::request(QSizeF pageSize, double pixelScale)
{
    if (pageSize == wantedSize_ && pixelScale == wantedScale_)
        return;
    wantedSize_ = pageSize;
    wantedScale_ = pixelScale;
    settle();
}

QSizeF WebViewPlace::pageSize() const
{
    return view_.item()->size();
}

void WebViewPlace::settle()
{
    QQuickItem* item = view_.item();
    const QSizeF before = item->size();
    const QSizeF size = held_.value_or(wantedSize_);
    if (host_) {
        // The off-screen window lets the page go before the host takes it.
        window_.reset();
        if (item->parentItem() != host_)
            item->setParentItem(host_);
        item->setPosition({0, 0});
        item->setSize(size);
        if (!held_ && view_.pixelScale() != wantedScale_)
            view_.setPixelScale(wantedScale_);
    } else if (held_) {
        // toSize() rounds, so a fractional viewport becomes whole pixels in the window, while a
        // host gets it exactly.
        if (window_)
            window_->resize(size.toSize());
        else
            window_ = std::make_unique<WebWindow>(view_, size.toSize());
    } else {
        window_.reset();
        item->setSize(size);
    }
    // Comparing with the size at entry keeps the signal quiet when only the parent or the scale
    // changed.
    if (item->size() != before)
        Q_EMIT pageResized();
}

} // namespace kestrava
