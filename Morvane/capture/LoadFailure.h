#pragma once

#include <QString>
#include <QUrl>

namespace kestrava {

// The sentence a failed navigation shows in place of the browser engine's own code: one per common network
// failure, naming the address's host.
struct LoadFailure {
    // `code`: the engine's network error number (negative); `engineMessage`: its text, kept for failures that
    // are no network error.
    static QString message(int code, const QString& engineMessage, const QUrl& url);
};

} // namespace kestrava
