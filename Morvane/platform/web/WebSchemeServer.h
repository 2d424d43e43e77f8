#pragma once

#include "platform/web/WebView.h"

#include <QWebEngineUrlSchemeHandler>

namespace kestrava {

// Answers every request of one private scheme from its responder, in one piece.
class WebSchemeServer : public QWebEngineUrlSchemeHandler {
    Q_OBJECT

public:
    explicit WebSchemeServer(SchemeResponder responder)
        : responder_(std::move(responder))
    {
    }

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    SchemeResponder responder_;
};

} // namespace kestrava
