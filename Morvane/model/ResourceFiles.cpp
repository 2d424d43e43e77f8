/*
 * Locates resource files, letting an environment variable replace the folder beside the
 * executable.
 */
#include "model/ResourceFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kestrava {

QString resourceFolder()
{
    const QString overridden = qEnvironmentVariable("KESTRAVA_RESOURCES");
    if (!overridden.isEmpty())
        return overridden;
    // The Qt call needs an application object, so before one exists the folder is taken from the
    // running executable's link, minus the file name.
    const QString programFolder = QCoreApplication::instance()
        ? QCoreApplication::applicationDirPath()
        : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
    return QDir(programFolder).filePath(QStringLiteral("Resources"));
}

QString resourcePath(const QString& name)
{
    return QDir(resourceFolder()).filePath(name);
}

} // namespace kestrava
