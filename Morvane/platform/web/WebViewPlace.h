#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QSizeF>

#include <memory>
#include <optional>

namespace kestrava {

class WebView;
class WebWindow;

// Where a web view is shown, and at what size in CSS pixels and render scale. A host item on screen (the editor's
// stage) may borrow the page; a run that records the page holds it at its viewport. While held and not borrowed
// the page is in an off-screen window of its own, so a run never needs a host on screen; otherwise it is in no
// window. A hold's size wins over the host's wish, and its run sets the render scale, until the hold ends.
// Main thread only.
class WebViewPlace final : public QObject {
    Q_OBJECT

public:
    explicit WebViewPlace(WebView& view);
    ~WebViewPlace() override;
    WebViewPlace(const WebViewPlace&) = delete;
    WebViewPlace& operator=(const WebViewPlace&) = delete;

    // Keeps the page rendered at `viewport` CSS pixels until the hold goes. Holds do not nest.
    class Hold {
    public:
        Hold(WebViewPlace& place, QSizeF viewport);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        WebViewPlace& place_;
    };

    WebView& view() const { return view_; }

    // Shows the page in `host`, an item of a shown Quick scene, taking it from wherever it was; the page keeps the
    // size last asked for.
    void lend(QQuickItem& host);
    // `host` lets go of the page; nothing happens when another host has it.
    void release(const QQuickItem& host);
    QQuickItem* host() const { return host_; }
    bool isHeld() const { return held_.has_value(); }

    // What the host would like while no hold decides: the page's size in CSS pixels and the device pixels per CSS
    // pixel it renders at.
    void request(QSizeF pageSize, double pixelScale);
    // The page's size in CSS pixels now.
    QSizeF pageSize() const;

Q_SIGNALS:
    // The page's size in CSS pixels changed.
    void pageResized();

private:
    void leftHost();
    // Puts the page where the host and the hold say, at the size and scale they say.
    void settle();

    WebView& view_;
    QPointer<QQuickItem> host_;
    std::unique_ptr<WebWindow> window_;
    std::optional<QSizeF> held_;
    QSizeF wantedSize_{1440, 810};
    double wantedScale_ = 1;
};

} // namespace kestrava
