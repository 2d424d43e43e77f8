#include "shell/kit/Format.h"

#include <cmath>
#include <cstdint>

namespace kestrava {

namespace {

// Past 2^53 a double holds no fraction, and every whole number below it fits 64 bits.
constexpr double largestWhole = 9007199254740992.0;

// floor(max(value, 0)) as a whole number; NaN is 0 and anything past the largest whole double is that.
std::int64_t wholeFloor(double value)
{
    if (!(value > 0))
        return 0;
    return static_cast<std::int64_t>(std::floor(std::min(value, largestWhole)));
}

// Languages that set a space between a number and its percent sign.
bool spacedPercent(QLocale::Language language)
{
    switch (language) {
    case QLocale::German:
    case QLocale::French:
    case QLocale::Spanish:
    case QLocale::Swedish:
    case QLocale::NorwegianBokmal:
    case QLocale::NorwegianNynorsk:
    case QLocale::Danish:
    case QLocale::Finnish:
    case QLocale::Czech:
    case QLocale::Slovak:
    case QLocale::Polish:
    case QLocale::Russian:
    case QLocale::Ukrainian:
        return true;
    default:
        return false;
    }
}

} // namespace

QString Format::timecode(double seconds)
{
    const std::int64_t tenths = wholeFloor(seconds > 0 ? seconds * 10 : 0);
    return QString::asprintf("%02lld:%02lld.%lld", static_cast<long long>(tenths / 600),
        static_cast<long long>(tenths / 10 % 60), static_cast<long long>(tenths % 10));
}

QString Format::clock(double seconds)
{
    const std::int64_t whole = wholeFloor(seconds);
    return QString::asprintf("%02lld:%02lld", static_cast<long long>(whole / 60), static_cast<long long>(whole % 60));
}

QString Format::size(qint64 bytes, const QLocale& locale, int decimals)
{
    return locale.formattedDataSize(bytes, decimals, QLocale::DataSizeSIFormat);
}

QString Format::percent(double percent, int decimals, const QLocale& locale)
{
    const QString number = locale.toString(percent, 'f', decimals);
    return spacedPercent(locale.language()) ? number + QChar(0x00A0) + QLatin1Char('%') : number + QLatin1Char('%');
}

} // namespace kestrava
