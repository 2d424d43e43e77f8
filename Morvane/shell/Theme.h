#pragma once

#include <QColor>
#include <QEasingCurve>
#include <QPalette>
#include <QPointF>
#include <QRgb>

namespace kestrava {

enum class Appearance { light, dark };

// One palette colour: a 24-bit sRGB value for each appearance and an opacity.
struct ThemeColour {
    QRgb light = 0;
    QRgb dark = 0;
    double opacity = 1;

    QColor resolve(Appearance appearance) const;
    // Against the application's appearance.
    QColor now() const;
    QColor operator()() const { return now(); }
};

// An animation: a cubic Bézier timing curve from (0, 0) to (1, 1) through two control points.
struct ThemeMotion {
    QPointF control1;
    QPointF control2;
    int milliseconds = 0;

    QEasingCurve curve() const;
};

// The application's palette. `Theme::voice()` is the colour for the appearance in effect;
// `Theme::voice.resolve(...)` picks one.
struct Theme {
    // Dark when the application palette's window colour is dark; light without an application.
    static Appearance appearance();
    // The widget palette of one appearance: windows, fields, buttons, text and selection.
    static QPalette palette(Appearance appearance);

    static constexpr ThemeColour shell{0xE9EBF0, 0x141519};
    static constexpr ThemeColour canvas{0xDBDEE6, 0x101115};
    static constexpr ThemeColour panel{0xFAFBFD, 0x202126};
    static constexpr ThemeColour raised{0xF5F6F9, 0x26282E};
    static constexpr ThemeColour card{0xFFFFFF, 0x303239};
    static constexpr ThemeColour cardHover{0xE7EAF1, 0x3B3E47};
    static constexpr ThemeColour trough{0xEBEDF3, 0x181A20};
    static constexpr ThemeColour hairline{0x1B2231, 0xF2F4FF, 0.115};
    static constexpr ThemeColour text{0x151820, 0xF7F9FD};
    static constexpr ThemeColour muted{0x555D6E, 0xAFB6C7};
    static constexpr ThemeColour action{0x2858E8, 0x305BDE};
    static constexpr ThemeColour accent{0x204ED1, 0x90AFFF};
    static constexpr ThemeColour selection{0xE3EAFF, 0x293853};
    static constexpr ThemeColour playhead{0xD43522, 0xFF7056};
    static constexpr ThemeColour danger{0xB62223, 0xFF9590};
    static constexpr ThemeColour warning{0x915000, 0xFFC687};
    static constexpr ThemeColour picture{0x214BC9, 0xACC6FF};
    static constexpr ThemeColour zoom{0x086087, 0x8EDBFF};
    static constexpr ThemeColour captions{0x583DA2, 0xCEBAFF};
    static constexpr ThemeColour voice{0x006350, 0x8AE0C7};

    static constexpr ThemeMotion quick{{0.22, 0.9}, {0.31, 1}, 135};
    static constexpr ThemeMotion panelMove{{0.18, 0.9}, {0.27, 1}, 260};
};

} // namespace kestrava
