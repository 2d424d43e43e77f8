#pragma once

#include "base/Json.h"

#include <QString>

#include <array>
#include <optional>
#include <tuple>

namespace kestrava {

// Every case of a named enumeration, in declaration order (the order pickers list them in).
template <JsonNamedEnum E> constexpr auto allCases()
{
    constexpr auto& names = JsonEnumNames<E>::names;
    std::array<E, std::tuple_size_v<std::remove_cvref_t<decltype(names)>>> cases{};
    for (std::size_t i = 0; i < cases.size(); ++i)
        cases[i] = names[i].first;
    return cases;
}

// The case whose stored name is exactly `name` (no case folding), or none.
template <JsonNamedEnum E> std::optional<E> caseNamed(const QString& name)
{
    const std::string text = name.toStdString();
    for (const auto& [item, stored] : JsonEnumNames<E>::names)
        if (stored == text)
            return item;
    return std::nullopt;
}

template <JsonNamedEnum E> QString storedName(E value)
{
    const auto name = jsonName(value);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

} // namespace kestrava
