#pragma once

#include <functional>
#include <memory>

namespace kestrava {

// The desktop asks programs to keep motion to a minimum: GSettings
// org.gnome.desktop.interface enable-animations is false. Off where the schema is not installed.
bool reduceMotion();

// Tells `changed` the desktop's reduce-motion setting at once and again each time it changes, for as long as it
// lives. Changes arrive on the thread running GLib's default main context (Qt's main thread).
class ReduceMotionWatch {
public:
    explicit ReduceMotionWatch(std::function<void(bool reduced)> changed);
    ~ReduceMotionWatch();
    ReduceMotionWatch(const ReduceMotionWatch&) = delete;
    ReduceMotionWatch& operator=(const ReduceMotionWatch&) = delete;

private:
    struct Settings;
    std::unique_ptr<Settings> settings_;
};

} // namespace kestrava
