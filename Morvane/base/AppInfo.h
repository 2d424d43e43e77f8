#pragma once

#include <QStringList>
#include <QUrl>

namespace kestrava {

struct AppInfo {
    // The built-in sample page.
    static QUrl sampleURL() { return QUrl(QStringLiteral("vudova://sample")); }
    // The address a walkthrough take's script carries in place of a web address.
    static QUrl captureURL() { return QUrl(QStringLiteral("vudova://capture")); }

    // True for a scripted snapshot run ("--snapshot" among the arguments) or a test run
    // (KESTRAVA_ISOLATED=1): no stored choices are written, no live microphone is recorded,
    // the pointer is not polled and countdowns tick quickly.
    static bool isolatedSession();
    static bool isolatedSession(const QStringList& arguments);
};

} // namespace kestrava
