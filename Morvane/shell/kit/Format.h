#pragma once

#include <QLocale>
#include <QString>

namespace kestrava {

// Texts of times, sizes and shares. Timecodes and clocks are the same in every language; sizes and percentages
// follow the locale.
struct Format {
    // Minutes, seconds and tenths ("01:23.4"); tenths are cut, not rounded; negative and NaN read 00:00.0.
    static QString timecode(double seconds);
    // Minutes and seconds ("02:05"); negative and NaN read 00:00.
    static QString clock(double seconds);
    // A file size in SI units with `decimals` fraction digits ("2.5 MB").
    static QString size(qint64 bytes, const QLocale& locale = QLocale(), int decimals = 1);
    // `percent` of a hundred, written as the language does: "35%" in English, "35 %" in German.
    static QString percent(double percent, int decimals = 0, const QLocale& locale = QLocale());
};

} // namespace kestrava
