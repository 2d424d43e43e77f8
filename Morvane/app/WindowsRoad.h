#pragma once

#include <functional>

namespace kestrava {

class MorvaneApp;

// The program's windows: one instance per desktop session, the editor model, the welcome and editor windows, until
// the user quits or SIGINT or SIGTERM ends the run. Needs a display.
struct WindowsRoad {
    // Runs the windows and gives the exit status. A project file on the command line opens in them, or in the
    // program already running, which this start then leaves to it. With "--snapshot" the scripted run takes the
    // windows over once they are up and ends the process itself. `started` sees the application once its windows
    // are up.
    static int run(int argc, char** argv, const std::function<void(MorvaneApp&)>& started = {});
};

} // namespace kestrava
