#pragma once

#include <QByteArray>

#include <initializer_list>

namespace kestrava {

// Readies the process for embedded web views. Must run before the Qt application object is
// created: registers the program's private URL schemes (served by the views' own handlers,
// unreachable from ordinary web pages) and initialises the web engine. The engine's sandbox
// stays on, except for a process running as root, where it cannot start.
void prepareWebProcess(std::initializer_list<QByteArray> privateSchemes);

} // namespace kestrava
