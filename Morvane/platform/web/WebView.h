#pragma once

#include "base/Json.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QImage>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <stdexcept>
#include <stop_token>
#include <vector>

class QQmlEngine;
class QQuickItem;
class QQuickWebEngineProfile;
class QWebEngineUrlRequestInterceptor;

namespace kestrava {

class WebCallBridge;
class WebSchemeServer;

// The script worlds of a page: the page's own, shared with its scripts, and the program's
// isolated one, which sees the same document but none of the page's script objects.
enum class WebWorld { page, application };

// A change of the main frame's navigation.
struct WebNavigation {
    enum class Kind {
        started,
        finished,
        failed, // with the engine's message
        cancelled, // stopped, or replaced by a newer navigation
    };
    Kind kind = Kind::started;
    QUrl url;
    QString message;
    // The engine's error number of a failed navigation (a negative net::ERR_* number for network failures).
    int code = 0;
};

// The answer to one request of a private URL scheme.
struct SchemeReply {
    QByteArray mimeType; // for example "text/html"
    QByteArray charset; // for example "utf-8"; may be empty
    QByteArray body;
};
using SchemeResponder = std::function<SchemeReply(const QUrl&)>;

struct WebViewSetup {
    // Runs at document creation, main frame only, in the page's own world.
    QString pageScript;
    // Handlers of the private schemes registered by prepareWebProcess().
    std::vector<std::pair<QByteArray, SchemeResponder>> schemes;
};

// A page-script call that failed inside the page or never reached it.
class WebScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One embedded browser view, a Qt Quick item (so it can be scaled and cropped without
// laying the page out again). Whoever shows it parents the item into a scene and sizes it.
// Main thread only.
class WebView : public QObject {
    Q_OBJECT

public:
    explicit WebView(WebViewSetup setup, QObject* parent = nullptr);
    ~WebView() override;

    QQuickItem* item() const { return item_.get(); }

    void load(const QUrl& url);
    void stop();
    bool isLoading() const;
    QUrl url() const;

    // Device pixels per CSS pixel: the page lays out at the item's size and renders, and is
    // snapshotted, at this many times that size, on any screen.
    void setPixelScale(double scale);
    double pixelScale() const;

    // Runs `functionBody` as the body of an async function in the main frame of the current
    // document, in `world`. Each key of the `arguments` object (an identifier) is a parameter
    // of that function, its value the argument; values travel as JSON and never become script
    // text. Gives the awaited result as JSON (undefined as null); throws WebScriptError for an
    // exception in the page or a call that could not be made, Cancelled when `token` stops.
    QCoro::Task<Json> call(WebWorld world, QString functionBody, Json arguments, std::stop_token token);

    // A picture of the view at its pixel scale (times the screen's), or scaled to `pixelWidth`
    // when positive (the height follows the view's aspect). Needs the item in a shown window.
    // Throws Cancelled when `token` stops or the window goes before the picture is made.
    QCoro::Task<QImage> snapshot(int pixelWidth, std::stop_token token);

Q_SIGNALS:
    void navigated(const WebNavigation& navigation);

private:
    friend class WebViewHost;
    void onLoadingChanged(int status, int errorCode, const QString& errorString, const QUrl& url);

    QQuickItem* engineView() const;

    std::unique_ptr<QQmlEngine> qml_;
    std::vector<std::unique_ptr<WebSchemeServer>> schemes_;
    std::unique_ptr<QWebEngineUrlRequestInterceptor> fileBlocker_;
    std::unique_ptr<QQuickWebEngineProfile> profile_;
    std::shared_ptr<WebCallBridge> bridge_;
    std::unique_ptr<QObject> host_;
    std::unique_ptr<QQuickItem> item_;
};

} // namespace kestrava
Q_DECLARE_METATYPE(kestrava::WebNavigation)
