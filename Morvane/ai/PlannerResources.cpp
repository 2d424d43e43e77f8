/*
 * Reads the instruction texts and the shot schema through one helper, which separates an absent
 * file from one that cannot be read. Nothing is cached, so a changed file takes effect at the next
 * call.
 */
#include "ai/PlannerResources.h"

#include "model/FileError.h"
#include "model/PlannerError.h"
#include "model/ResourceFiles.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace kestrava {

namespace {

QByteArray readResource(const QString& name, const QString& missing)
{
    const QString path = resourcePath(name);
    // Tested before opening so that an absent file gets the caller's own message, and only a file
    // that exists can end in FileError.
    if (!QFileInfo(path).isFile())
        throw PlannerError::api(missing);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(FileError::Kind::readFailed);
    const QByteArray bytes = file.readAll();
    // `readAll` does not report a failure in its result, so a partial read shows only in the
    // file's error state.
    if (file.error() != QFileDevice::NoError)
        throw FileError(FileError::Kind::readFailed);
    return bytes;
}

const QString missingInstructions = u"The planner instructions are missing. Reinstall Kestrava."_s;

} // namespace

QString PlannerResources::instructions(const QString& mode)
{
    const QString name = mode == u"video"_s ? u"Director.txt"_s : u"Planner.txt"_s;
    return QString::fromUtf8(readResource(name, missingInstructions));
}

QString PlannerResources::shotInstructions()
{
    return QString::fromUtf8(
        readResource(u"VisualDirector.txt"_s, u"The shot instructions are missing. Reinstall Kestrava."_s));
}

Json PlannerResources::shotSchema()
{
    const QByteArray bytes = readResource(u"ShotSchema.json"_s, u"Reinstall Kestrava to restore the scene tools."_s);
    return parseJson(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

} // namespace kestrava
