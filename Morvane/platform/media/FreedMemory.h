#pragma once

namespace kestrava {

// Gives the memory freed so far back to the system. The C library keeps freed blocks below a threshold it raises to
// the largest block freed so far, in heaps of their own for each thread that freed them: after a take at 2880x1620
// that is most of what its encoder held, which the export would otherwise hold on to beside its own.
void returnFreedMemory();

} // namespace kestrava
