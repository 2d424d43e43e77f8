#pragma once

#include "platform/web/WebView.h"

#include <QByteArray>
#include <QUrl>

namespace kestrava {

// The program's own pages, served under its private scheme with no network.
struct BuiltInPages {
    static inline const QByteArray scheme = QByteArrayLiteral("vudova");
    // The sample project's page.
    static QUrl sampleURL() { return QUrl(QStringLiteral("vudova://sample")); }
    // The placeholder address of a walkthrough take's script; shows the sample page too.
    static QUrl captureURL() { return QUrl(QStringLiteral("vudova://capture")); }

    // The sample page ("Velmora · Launch dashboard") as UTF-8 bytes.
    static const QByteArray& samplePage();
    // Every address of the scheme is answered with the sample page.
    static SchemeReply answer(const QUrl& url);
};

} // namespace kestrava
