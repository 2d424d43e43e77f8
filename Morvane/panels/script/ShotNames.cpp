#include "panels/script/ShotNames.h"

#include "model/FilmTemplate.h"

#include <algorithm>
#include <cmath>

namespace kestrava {

namespace {

template <typename E> QString capitalised(E value)
{
    const std::string_view name = jsonName(value);
    QString text = QString::fromUtf8(name.data(), qsizetype(name.size()));
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

double axis(double position, double length)
{
    const double fraction = length < 1 ? position : position / length;
    return std::clamp(std::isfinite(fraction) ? fraction : 0.0, 0.0, 1.0);
}

} // namespace

QString ShotNames::camera(ShotPlan::Camera camera)
{
    if (camera == ShotPlan::Camera::inherit)
        return QStringLiteral("Template");
    const std::string_view stored = jsonName(camera);
    for (const auto& [film, name] : JsonEnumNames<FilmTemplate>::names)
        if (name == stored)
            return templateName(film);
    return capitalised(camera);
}

QString ShotNames::framing(ShotPlan::Framing framing)
{
    return capitalised(framing);
}

QString ShotNames::transition(ShotPlan::Transition transition)
{
    return capitalised(transition);
}

QString ShotNames::title(ShotPlan::Title title)
{
    return capitalised(title);
}

QString ShotNames::group(const QString& key, const QUuid& scene)
{
    return key + scene.toString(QUuid::WithoutBraces).toUpper();
}

QPointF ShotNames::focus(QPointF at, QSizeF size)
{
    return {axis(at.x(), size.width()), axis(at.y(), size.height())};
}

QString ShotNames::percent(double fraction)
{
    return QString::number(static_cast<int>(std::trunc(std::clamp(fraction, -1.0, 2.0) * 100))) + u'%';
}

QString ShotNames::focusValue(double x, double y)
{
    return percent(x) + QStringLiteral(", ") + percent(y);
}

} // namespace kestrava
