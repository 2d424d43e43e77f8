#pragma once

#include "base/Json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrava::test {

template <typename T> T read(const std::string& text, JsonContext context = {})
{
    return decodeJson<T>(parseJson(text), context);
}

// The description of the reading error `text` raises, or "" when it reads.
template <typename T> std::string readError(const std::string& text, JsonContext context = {})
{
    try {
        read<T>(text, context);
    } catch (const JsonError& error) {
        return error.description();
    }
    return {};
}

// Keys of an object in their stored order.
inline std::vector<std::string> keysOf(const Json& object)
{
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

template <typename T> T roundTrip(const T& value)
{
    return decodeJson<T>(parseJson(encodeJson(value).dump()));
}

} // namespace kestrava::test
