#pragma once

namespace kestrava {

// The desktop asks programs to keep motion to a minimum: GSettings
// org.gnome.desktop.interface enable-animations is false. Off where the schema is not installed.
bool reduceMotion();

} // namespace kestrava
