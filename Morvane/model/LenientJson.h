#pragma once

#include "base/Json.h"

#include <optional>
#include <string_view>

namespace kestrava {

// An optional key whose value is dropped, rather than failing the read, when it does not decode.
template <typename T> std::optional<T> lenientJson(const JsonReader& in, std::string_view key)
{
    try {
        return in.optional<T>(key);
    } catch (const JsonError&) {
        return std::nullopt;
    }
}

} // namespace kestrava
