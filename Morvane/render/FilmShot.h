#pragma once

namespace kestrava {

// The camera pose of one film frame: how the live panel turns, zooms and shifts, and how
// strong the lens, glint and extra panels are.
struct FilmShot {
    // Degrees.
    double yaw = 0;
    double pitch = 0;
    double roll = 0;
    // 1 = neutral.
    double zoom = 1;
    // Fractions of the canvas width and height (positive y = down).
    double x = 0;
    double y = 0;
    // How strongly the subject is pulled to its framing target.
    double aim = 0;
    double shade = 0;
    double focusBlur = 0;
    // The raised click panel, shown above 0.002.
    double lift = 0;
    // Position of the moving glint; −1 = none.
    double sweep = -1;
    // The template's extra panels, shown above 0.001.
    double layers = 0;

    // Scales the pose toward neutral by `factor` (portrait canvases turn less).
    void attenuate(double factor, bool portrait);

    bool operator==(const FilmShot&) const = default;
};

} // namespace kestrava
