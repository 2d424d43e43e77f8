/*
 * Turns export settings and model values into the strings the export panel shows, without keeping
 * any state. Size and byte figures come from ExportSettings itself, and number formatting is left
 * to the locale helpers.
 */
#include "panels/export/ExportTexts.h"

#include "shell/kit/Format.h"

#include <algorithm>
#include <cmath>

namespace kestrava {

namespace {

using FileFormat = ExportSettings::Format;

} // namespace

QSize ExportTexts::outputSize(const ExportSettings& settings, AspectRatio aspect)
{
    return settings.estimatedFrame(aspect);
}

QString ExportTexts::sizeText(const ExportSettings& settings, AspectRatio aspect)
{
    const QSize size = outputSize(settings, aspect);
    return QString::number(size.width()) + QString::fromUtf8(" × ") + QString::number(size.height());
}

QString ExportTexts::estimate(
    const ExportSettings& settings, AspectRatio aspect, double duration, const QLocale& locale)
{
    return QString::fromUtf8("≈ ") + Format::size(settings.estimatedBytes(aspect, duration), locale, 2);
}

std::optional<ExportTexts::Notice> ExportTexts::notice(
    bool hasRecording, FileFormat format, bool overlapping, bool voiceEnabled)
{
    if (!hasRecording)
        return Notice{QStringLiteral("Record the scenes to export your video."), Theme::muted};
    // Tested before the overlap, since a silent GIF has no voice lines to adjust: a GIF with
    // overlapping lines gets only this notice.
    if (format == FileFormat::gif)
        return Notice{QStringLiteral("Animated GIFs are silent and limited to 540p at 20 fps."), Theme::muted};
    if (overlapping && voiceEnabled)
        return Notice{QStringLiteral("Some lines overlap. Use Fit voice in the timeline to adjust scene lengths."),
            Theme::warning};
    return std::nullopt;
}

QString ExportTexts::proposedName(const QString& title, FileFormat format)
{
    QString name = title;
    // A slash would be read as a folder separator in the proposed path, so "Intro/Demo" becomes
    // "Intro-Demo".
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    name.remove(QChar(0));
    name = name.trimmed();
    // A leading point would hide the file.
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    name = name.trimmed();
    // Reached by titles with nothing usable in them: "..." loses its points and becomes "Untitled
    // video.mp4" for a movie.
    if (name.isEmpty())
        name = QStringLiteral("Untitled video");
    return name + (format == FileFormat::gif ? QStringLiteral(".gif") : QStringLiteral(".mp4"));
}

QString ExportTexts::fileFilter(FileFormat format)
{
    return format == FileFormat::gif ? QStringLiteral("GIF image (*.gif)") : QStringLiteral("MPEG-4 movie (*.mp4)");
}

QString ExportTexts::progress(double fraction, const QLocale& locale)
{
    // Clamping alone would let a NaN through. Any fraction that is not finite counts as 0, while
    // 1.7 becomes 1 and shows as 100 percent.
    const double clamped = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    return Format::percent(std::round(clamped * 100), 0, locale);
}

QString ExportTexts::exportLabel(FileFormat format)
{
    return format == FileFormat::gif ? QStringLiteral("Export GIF") : QStringLiteral("Export MP4");
}

} // namespace kestrava
