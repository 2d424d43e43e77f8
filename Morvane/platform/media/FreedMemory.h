#pragma once

namespace kestrava {

// Gives the memory freed so far back to the system. The C library keeps freed blocks below a threshold it raises to
// the largest block freed so far, in heaps of their own for each thread that freed them: after a take at 2880x1620
// that is most of what its encoder held, which the export would otherwise hold on to beside its own.
void returnFreedMemory();

// From now on, blocks of 128 KB and more go back to the system when freed, and so does free memory at the heaps' ends
// (the C library otherwise keeps them, to hand out again, once blocks that large were freed). Each such block then
// costs page faults each time it is allocated anew: for work whose large blocks come from pools.
void returnLargeBlocksWhenFreed();

// Keeps this process's memory, and that of the processes it starts, in ordinary pages. The H.264 encoder asks for huge
// pages for its pictures, which rounds each up to 2 MB and makes all of it resident: 40 MB more at 1080p.
void keepMemoryInSmallPages();

} // namespace kestrava
