#pragma once

// The review take of the playback benchmarks: 15 s of ffmpeg's moving test picture at 1920x1080 and 60 fps, in
// H.264 with a key picture every 2 s, made by the ffmpeg command.

#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

namespace kestrava::bench {

constexpr int reviewSeconds = 15;
constexpr int reviewRate = 60;

// Runs ffmpeg with `arguments`; its standard error, or nothing when it failed.
inline std::optional<QString> ffmpeg(const QStringList& arguments)
{
    QProcess process;
    process.start(
        QStringLiteral("ffmpeg"), QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-y")} + arguments);
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardError());
}

// Writes the take to `path`, its pictures passed through the filter chain `filter` when there is one.
inline bool writeReviewMovie(const QString& path, const QString& filter = {})
{
    QString source = QStringLiteral("testsrc2=size=1920x1080:rate=%1").arg(reviewRate);
    if (!filter.isEmpty())
        source += u',' + filter;
    return ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), source, QStringLiteral("-t"),
                      QString::number(reviewSeconds), QStringLiteral("-c:v"), QStringLiteral("libx264"),
                      QStringLiteral("-preset"), QStringLiteral("veryfast"), QStringLiteral("-g"),
                      QString::number(2 * reviewRate), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), path})
        .has_value();
}

} // namespace kestrava::bench
