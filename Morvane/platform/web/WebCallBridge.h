#pragma once

#include "base/Json.h"
#include "base/Wakeup.h"
#include "platform/web/WebView.h"

#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <optional>

namespace kestrava {

// The object that the isolated world's channel reaches: hands each page-script call its
// arguments and takes its result. Main thread only.
class WebCallBridge : public QObject {
    Q_OBJECT

public:
    struct Call {
        WebWorld world = WebWorld::page;
        Json arguments;
        QString takenBy; // the document that took the arguments
        std::optional<Json> value;
        std::optional<QString> error;
        Wakeup finished;
    };

    std::pair<int, std::shared_ptr<Call>> open(WebWorld world, Json arguments);
    void close(int id) { calls_.erase(id); }
    void fail(int id, const QString& message);
    void failAll(const QString& message);

    // Called from the isolated world of each document.
    Q_INVOKABLE void hello(const QString& document);
    Q_INVOKABLE QString takeArguments(int id, const QString& document);
    Q_INVOKABLE void finish(int id, const QString& reply);
    Q_INVOKABLE void finishPageCall(int id, const QString& reply);

private:
    void complete(int id, const QString& reply, WebWorld from);
    static void settle(const std::shared_ptr<Call>& call);

    int nextId_ = 1;
    std::map<int, std::shared_ptr<Call>> calls_;
};

} // namespace kestrava
