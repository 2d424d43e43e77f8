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
        QString key; // known only to the call's own script: a page-world call asks for its arguments with it
        QString takenBy; // the document that took the arguments
        std::optional<Json> value;
        std::optional<QString> error;
        Wakeup finished;
    };

    std::pair<int, std::shared_ptr<Call>> open(WebWorld world, Json arguments);
    void close(int id) { calls_.erase(id); }
    void fail(int id, const QString& message);
    void failAll(const QString& message);

    // Called from the isolated world of each document. Each call's arguments are given once: those of an
    // isolated-world call to that world's own call only, those of a page-world call to the request that names its
    // key; any other request gets an empty text.
    Q_INVOKABLE void hello(const QString& document);
    Q_INVOKABLE QString takeArguments(int id, const QString& document);
    Q_INVOKABLE QString takePageArguments(int id, const QString& key, const QString& document);
    Q_INVOKABLE void finish(int id, const QString& reply);
    Q_INVOKABLE void finishPageCall(int id, const QString& reply);

private:
    QString take(int id, WebWorld world, const QString& key, const QString& document);
    void complete(int id, const QString& reply, WebWorld from);
    static void settle(const std::shared_ptr<Call>& call);

    int nextId_ = 1;
    std::map<int, std::shared_ptr<Call>> calls_;
};

} // namespace kestrava
