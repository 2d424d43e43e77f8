/*
 * Gives QML three invokable entry points for changes in loading, started scripts and an ended
 * process; it keeps plain references to the view and the bridge, so both must outlive it.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

namespace kestrava {

class WebView;
class WebCallBridge;

// Receives the QML view's notifications for its WebView.
class WebViewHost : public QObject {
    Q_OBJECT

public:
    WebViewHost(WebView& view, WebCallBridge& bridge)
        : view_(view)
        , bridge_(bridge)
    {
    }

    Q_INVOKABLE void loadingChanged(int status, int errorCode, const QString& errorString, const QUrl& url);
    Q_INVOKABLE void scriptStarted(int id, bool started);
    Q_INVOKABLE void processEnded();

private:
    WebView& view_;
    WebCallBridge& bridge_;
};

} // namespace kestrava
