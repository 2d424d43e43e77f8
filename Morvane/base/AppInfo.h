#pragma once

#include <QStringList>

namespace kestrava {

struct AppInfo {
    // True for a scripted snapshot run ("--snapshot" among the arguments) or a test run
    // (KESTRAVA_ISOLATED=1): no stored choices are written, no live microphone is recorded,
    // the pointer is not polled and countdowns tick quickly.
    static bool isolatedSession();
    static bool isolatedSession(const QStringList& arguments);
};

} // namespace kestrava
