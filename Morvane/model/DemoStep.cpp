#include "model/DemoStep.h"

#include "base/Text.h"
#include "model/Clamp.h"
#include "model/EnumCases.h"

#include <cmath>
#include <cstdint>
#include <limits>

using namespace Qt::StringLiterals;

namespace kestrava {

namespace {

QString quoted(const QString& text)
{
    return u"\u201C"_s + text + u"\u201D"_s;
}

// The distance truncated toward zero, in plain decimal.
QString wholeNumber(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    const double whole = std::trunc(value);
    constexpr double limit = 9.2e18;
    return QString::number(static_cast<std::int64_t>(std::clamp(whole, -limit, limit)));
}

// A missing or empty target fails with "<kind> needs a target".
QString requiredTarget(const JsonReader& in, const std::optional<QString>& target, StepAction::Kind kind)
{
    if (!target || target->isEmpty())
        throw JsonError(
            JsonError::Kind::keyNotFound, in.pathTo("target"), std::string(jsonName(kind)) + " needs a target");
    return *target;
}

std::vector<StepEffect> readEffects(const JsonReader& in)
{
    try {
        auto effects = in.value("effects", std::vector<StepEffect>{});
        if (effects.size() > DemoStep::maxEffects)
            effects.resize(DemoStep::maxEffects);
        return effects;
    } catch (const JsonError&) {
        return {};
    }
}

double finiteOr(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

} // namespace

QString DemoStep::title() const
{
    switch (action.kind()) {
    case StepAction::Kind::hover:
        return u"Hover "_s + quoted(action.as<StepAction::Hover>()->target);
    case StepAction::Kind::click:
        return u"Click "_s + quoted(action.as<StepAction::Click>()->target);
    case StepAction::Kind::type:
        return u"Type "_s + quoted(action.as<StepAction::Type>()->text);
    case StepAction::Kind::scroll:
        return u"Scroll "_s + wholeNumber(action.as<StepAction::Scroll>()->deltaY);
    case StepAction::Kind::wait:
        return caption && !caption->isEmpty() ? u"Caption"_s : u"Wait"_s;
    case StepAction::Kind::zoom:
        return u"Zoom "_s + text::formatFixedQ(action.as<StepAction::Zoom>()->scale, 1) + u"x"_s;
    case StepAction::Kind::navigate:
        break;
    }
    return u"Open URL"_s;
}

QString DemoStep::sceneTitle() const
{
    if (action.is<StepAction::Wait>())
        return caption && !caption->isEmpty() ? *caption : u"Hold frame"_s;
    if (const auto* zoom = action.as<StepAction::Zoom>())
        if (zoom->target && !zoom->target->isEmpty() && !zoom->target->startsWith(u'#'))
            return *zoom->target;
    return title();
}

void DemoStep::setKind(StepAction::Kind kind)
{
    const QString target = action.target().value_or(QString());
    switch (kind) {
    case StepAction::Kind::navigate:
        action = StepAction::Navigate{};
        break;
    case StepAction::Kind::hover:
        action = StepAction::Hover{target};
        break;
    case StepAction::Kind::click:
        action = StepAction::Click{target};
        break;
    case StepAction::Kind::type:
        if (!action.is<StepAction::Type>())
            action = StepAction::Type{target, {}};
        break;
    case StepAction::Kind::scroll:
        action = StepAction::Scroll{400};
        break;
    case StepAction::Kind::wait:
        action = StepAction::Wait{duration};
        break;
    case StepAction::Kind::zoom:
        action = StepAction::Zoom{1.8, target.isEmpty() ? std::nullopt : std::optional<QString>(target)};
        break;
    }
}

DemoStep DemoStep::fromJson(const JsonReader& in)
{
    DemoStep step;
    if (auto id = in.optional<QUuid>("id"))
        step.id = *id;
    step.caption = in.optional<QString>("caption");
    auto narration = in.optional<QString>("narration");
    if (narration && !text::trimmed(*narration).isEmpty())
        step.narration = std::move(narration);
    step.effects = readEffects(in);

    const auto name = in.get<QString>("action");
    const auto kind = caseNamed<StepAction::Kind>(name);
    if (!kind)
        in.corrupted("action", (u"Unknown action "_s + quoted(name)).toStdString());
    const auto target = in.optional<QString>("target");
    const auto seconds = in.optional<double>("seconds");

    switch (*kind) {
    case StepAction::Kind::navigate:
        step.action = StepAction::Navigate{};
        break;
    case StepAction::Kind::hover:
        step.action = StepAction::Hover{requiredTarget(in, target, *kind)};
        break;
    case StepAction::Kind::click:
        step.action = StepAction::Click{requiredTarget(in, target, *kind)};
        break;
    case StepAction::Kind::type: {
        auto typed = requiredTarget(in, target, *kind);
        step.action = StepAction::Type{std::move(typed), in.get<QString>("text")};
        break;
    }
    case StepAction::Kind::scroll:
        step.action = StepAction::Scroll{clampFinite(in.value("deltaY", 400.0), -20000, 20000)};
        break;
    case StepAction::Kind::wait:
        step.action = StepAction::Wait{finiteOr(seconds.value_or(2), 2)};
        break;
    case StepAction::Kind::zoom:
        step.action = StepAction::Zoom{clampFinite(in.value("scale", 1.8), 1, 4), target};
        break;
    }

    const double fallback
        = step.action.is<StepAction::Wait>() ? step.action.as<StepAction::Wait>()->seconds : defaultDuration;
    const double duration = finiteOr(in.value("duration", fallback), fallback);
    step.duration = in.context().projectArchive ? duration : clampFinite(duration, minDuration, maxDuration);
    return step;
}

Json DemoStep::toJson() const
{
    Json out = Json::object();
    putJson(out, "id", id);
    putJson(out, "action", action.kind());
    putJson(out, "target", action.target());
    putJson(out, "caption", caption);
    if (!effects.empty())
        putJson(out, "effects", effects);
    putJson(out, "narration", narration);
    putJson(out, "duration", duration);
    if (const auto* type = action.as<StepAction::Type>())
        putJson(out, "text", type->text);
    else if (const auto* scroll = action.as<StepAction::Scroll>())
        putJson(out, "deltaY", scroll->deltaY);
    else if (const auto* wait = action.as<StepAction::Wait>())
        putJson(out, "seconds", wait->seconds);
    else if (const auto* zoom = action.as<StepAction::Zoom>())
        putJson(out, "scale", zoom->scale);
    return out;
}

} // namespace kestrava
