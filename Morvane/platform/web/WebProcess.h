#pragma once

#include <QByteArray>

#include <initializer_list>

namespace kestrava {

// Readies the process for embedded web views. Must run before the Qt application object is
// created: registers the program's private URL schemes (served by the views' own handlers,
// unreachable from ordinary web pages) and initialises the web engine. The engine's sandbox
// stays on, except for a process running as root, where it cannot start.
void prepareWebProcess(std::initializer_list<QByteArray> privateSchemes);

// Ends the web engine's helper processes, which otherwise outlive every view until the program ends: the zygotes
// it starts its pages from and the pages still running in them. Call only once no web view is left and none will be
// made in this process again; a later one would have no helper to render it. Returns once they have ended.
void endWebProcesses();

// Lets go of the pages of the web engine's code and constant data that this process holds, which stay resident once a
// page has run even when no view is left (about 50 MB), shared with other processes or not. They are read from the
// library again should the engine run once more. Call once no web view is left.
void returnWebEngineCode();

} // namespace kestrava
