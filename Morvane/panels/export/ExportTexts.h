#pragma once

#include "model/AspectRatio.h"
#include "model/ExportSettings.h"
#include "shell/Theme.h"

#include <QLocale>
#include <QSize>
#include <QString>

#include <optional>

namespace kestrava {

// The texts of the export popover, worked out from the model's values alone.
namespace ExportTexts {

// The picture the export writes: the short side (at most 540 for a GIF) and a long side of 16/9 of it.
QSize outputSize(const ExportSettings& settings, AspectRatio aspect);
// "1920 × 1080".
QString sizeText(const ExportSettings& settings, AspectRatio aspect);
// "≈ 27.99 MB", in decimal units written as `locale` writes numbers.
QString estimate(const ExportSettings& settings, AspectRatio aspect, double duration, const QLocale& locale = {});

struct Notice {
    QString text;
    ThemeColour colour;
};
// The one notice under the preview, by priority: no recording, GIF limits, overlapping voice lines.
std::optional<Notice> notice(bool hasRecording, ExportSettings::Format format, bool overlapping, bool voiceEnabled);

// The file name the save dialog proposes: the title with the format's extension. A title with slashes or one that
// would make a hidden or empty name is made into a visible name.
QString proposedName(const QString& title, ExportSettings::Format format);
// The save dialog's one filter.
QString fileFilter(ExportSettings::Format format);
// "43%" for 0.426, as `locale` writes percentages.
QString progress(double fraction, const QLocale& locale = {});
// The main export button.
QString exportLabel(ExportSettings::Format format);

} // namespace ExportTexts

} // namespace kestrava
