/*
 * Loads the template catalog from a resource once and answers lookups from it. A failed load
 * leaves the catalog empty instead of raising an error, so each lookup has a fallback: the goal
 * becomes hype, the name comes from the stored name and the detail is empty.
 */
#include "model/FilmTemplate.h"

#include "model/EnumCases.h"
#include "model/ResourceFiles.h"

#include <QFile>

namespace kestrava {

FilmDefinition FilmDefinition::fromJson(const JsonReader& in)
{
    FilmDefinition definition;
    definition.id = in.get<FilmTemplate>("id");
    definition.goal = in.get<FilmGoal>("goal");
    definition.name = in.get<QString>("name");
    definition.detail = in.get<QString>("detail");
    definition.brief = in.get<QString>("brief");
    return definition;
}

Json FilmDefinition::toJson() const
{
    Json out = Json::object();
    putJson(out, "id", id);
    putJson(out, "goal", goal);
    putJson(out, "name", name);
    putJson(out, "detail", detail);
    putJson(out, "brief", brief);
    return out;
}

FilmCatalog loadFilmCatalog(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // A read that fails midway still returns bytes, so the error is checked before parsing.
    if (file.error() != QFileDevice::NoError)
        return {};
    try {
        FilmCatalog catalog;
        // When two entries share an id, the later one wins. An exception in any entry discards the
        // whole catalog, not just that entry.
        for (auto& definition : decodeJson<std::vector<FilmDefinition>>(parseJson(bytes.toStdString())))
            catalog.insert_or_assign(definition.id, std::move(definition));
        return catalog;
    } catch (const std::exception&) {
        // Malformed entries, and numbers the parser cannot hold.
        return {};
    }
}

const FilmCatalog& filmCatalog()
{
    // Built by the first caller; others wait for it.
    static const FilmCatalog catalog = loadFilmCatalog(resourcePath(QStringLiteral("Films.json")));
    return catalog;
}

namespace {

// The pointer stays valid until static objects are destroyed, since the catalog is constant once
// built.
const FilmDefinition* entry(FilmTemplate film)
{
    const auto& catalog = filmCatalog();
    const auto it = catalog.find(film);
    return it == catalog.end() ? nullptr : &it->second;
}

} // namespace

FilmGoal templateGoal(FilmTemplate film)
{
    const auto* definition = entry(film);
    return definition ? definition->goal : FilmGoal::hype;
}

QString templateName(FilmTemplate film)
{
    if (const auto* definition = entry(film))
        return definition->name;
    const QString stored = storedName(film);
    // Only the first letter stays upper case: a stored name like "abcDef" would show as "Abcdef".
    return stored.left(1).toUpper() + stored.mid(1).toLower();
}

QString templateDetail(FilmTemplate film)
{
    const auto* definition = entry(film);
    return definition ? definition->detail : QString();
}

// Options come in declaration order. Templates missing from the catalog count as hype, so with an
// empty catalog hype returns every template and the other goals none.
std::vector<FilmTemplate> goalOptions(FilmGoal goal)
{
    std::vector<FilmTemplate> options;
    for (const auto film : allCases<FilmTemplate>())
        if (templateGoal(film) == goal)
            options.push_back(film);
    return options;
}

} // namespace kestrava
