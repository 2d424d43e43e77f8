#pragma once

namespace kestrava {

// Picks how Qt Quick draws the process's windows, once, before the first one exists (the application object must).
// Qt Quick draws through OpenGL by default; when the only OpenGL there is rasterizes on the CPU (llvmpipe or
// softpipe, as under a virtual X display), its own software renderer draws the same pages and hands over
// snapshots about twice as fast. A renderer named by QT_QUICK_BACKEND or QSG_RHI_BACKEND is kept.
void chooseSceneGraph();

} // namespace kestrava
