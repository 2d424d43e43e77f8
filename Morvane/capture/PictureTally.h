#pragma once

namespace kestrava {

// What became of the pictures a recorder took during a take.
struct PictureTally {
    // Pictures the view gave while the clock ran.
    int taken = 0;
    // Replaced by a newer picture of their sixtieth.
    int replaced = 0;
    // Dropped because the encoder was busy.
    int refused = 0;
    // Left out for having the pixels of the picture before.
    int repeated = 0;

    // Pictures the movie holds.
    int encoded() const { return taken - replaced - refused - repeated; }
};

} // namespace kestrava
