#pragma once

#include <nlohmann/json.hpp>

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUuid>

#include <array>
#include <concepts>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrava {

// Stored JSON keeps the key order in which records write their fields.
using Json = nlohmann::ordered_json;

// A reading failure, with the dotted path of the offending key.
class JsonError : public std::runtime_error {
public:
    enum class Kind { keyNotFound, typeMismatch, dataCorrupted };

    JsonError(Kind kind, std::string path, std::string description);

    Kind kind() const { return kind_; }
    const std::string& path() const { return path_; }
    const std::string& description() const { return description_; }

private:
    Kind kind_;
    std::string path_;
    std::string description_;
};

// Reading options handed down to every nested record.
struct JsonContext {
    // Set only by the project document reader: stored values are kept exactly as stored.
    bool projectArchive = false;
};

// Decoding and encoding of one type; specialised below for the shared shapes and
// provided by records through `static T fromJson(const JsonReader&)` and `Json toJson() const`.
template <typename T>
struct JsonCodec;

// Stored names of an enumeration: specialise with
// `static constexpr std::array<std::pair<E, std::string_view>, N> names{...}`.
template <typename E>
struct JsonEnumNames;

template <typename T>
T decodeJson(const Json& value, const JsonContext& context = {}, const std::string& path = {});

template <typename T>
Json encodeJson(const T& value);

// Reads the keys of one JSON object.
class JsonReader {
public:
    // Throws typeMismatch when `value` is not an object.
    explicit JsonReader(const Json& value, JsonContext context = {}, std::string path = {});

    // A required key: throws keyNotFound when absent or null.
    template <typename T>
    T get(std::string_view key) const
    {
        const Json* value = find(key);
        if (!value)
            throw JsonError(JsonError::Kind::keyNotFound, pathTo(key),
                            "No value associated with key \"" + std::string(key) + "\".");
        return decodeJson<T>(*value, context_, pathTo(key));
    }

    // An optional key: absent and null both read as none.
    template <typename T>
    std::optional<T> optional(std::string_view key) const
    {
        const Json* value = find(key);
        if (!value)
            return std::nullopt;
        return decodeJson<T>(*value, context_, pathTo(key));
    }

    template <typename T>
    T value(std::string_view key, T fallback) const
    {
        auto result = optional<T>(key);
        return result ? std::move(*result) : std::move(fallback);
    }

    bool has(std::string_view key) const { return find(key) != nullptr; }

    const Json& json() const { return json_; }
    const JsonContext& context() const { return context_; }
    const std::string& path() const { return path_; }
    std::string pathTo(std::string_view key) const;

    [[noreturn]] void corrupted(std::string_view key, const std::string& description) const;

private:
    const Json* find(std::string_view key) const;

    const Json& json_;
    JsonContext context_;
    std::string path_;
};

// Writes `value` under `key`; an optional is written only when it holds a value.
template <typename T>
void putJson(Json& object, std::string_view key, const T& value)
{
    object[std::string(key)] = encodeJson(value);
}

template <typename T>
void putJson(Json& object, std::string_view key, const std::optional<T>& value)
{
    if (value)
        object[std::string(key)] = encodeJson(*value);
}

namespace json_detail {

[[noreturn]] void mismatch(const std::string& path, std::string_view expected, const Json& found);
[[noreturn]] void corrupted(const std::string& path, const std::string& description);
std::string indexPath(const std::string& path, std::size_t index);
double number(const Json& value, const std::string& path);
std::array<double, 2> pair(const Json& value, const std::string& path);

} // namespace json_detail

template <typename T>
concept JsonDecodableRecord = requires(const JsonReader& reader) {
    { T::fromJson(reader) } -> std::same_as<T>;
};

template <typename T>
concept JsonEncodableRecord = requires(const T& value) {
    { value.toJson() } -> std::convertible_to<Json>;
};

template <typename E>
concept JsonNamedEnum = std::is_enum_v<E> && requires { JsonEnumNames<E>::names; };

template <typename T>
    requires JsonDecodableRecord<T> || JsonEncodableRecord<T>
struct JsonCodec<T> {
    static T decode(const Json& value, const JsonContext& context, const std::string& path)
        requires JsonDecodableRecord<T>
    {
        return T::fromJson(JsonReader(value, context, path));
    }
    static Json encode(const T& value)
        requires JsonEncodableRecord<T>
    {
        return value.toJson();
    }
};

template <JsonNamedEnum E>
struct JsonCodec<E> {
    static E decode(const Json& value, const JsonContext&, const std::string& path)
    {
        if (!value.is_string())
            json_detail::mismatch(path, "String", value);
        const auto& text = value.get_ref<const std::string&>();
        for (const auto& [item, name] : JsonEnumNames<E>::names)
            if (name == text)
                return item;
        json_detail::corrupted(path, "Cannot initialize from invalid String value " + text);
    }
    static Json encode(E value)
    {
        for (const auto& [item, name] : JsonEnumNames<E>::names)
            if (item == value)
                return std::string(name);
        return nullptr;
    }
};

// The stored name of an enumeration case.
template <JsonNamedEnum E>
std::string_view jsonName(E value)
{
    for (const auto& [item, name] : JsonEnumNames<E>::names)
        if (item == value)
            return name;
    return {};
}

template <>
struct JsonCodec<Json> {
    static Json decode(const Json& value, const JsonContext&, const std::string&) { return value; }
    static Json encode(const Json& value) { return value; }
};

template <>
struct JsonCodec<bool> {
    static bool decode(const Json& value, const JsonContext&, const std::string& path);
    static Json encode(bool value) { return value; }
};

template <>
struct JsonCodec<int> {
    static int decode(const Json& value, const JsonContext&, const std::string& path);
    static Json encode(int value) { return value; }
};

template <>
struct JsonCodec<std::int64_t> {
    static std::int64_t decode(const Json& value, const JsonContext&, const std::string& path);
    static Json encode(std::int64_t value) { return value; }
};

template <>
struct JsonCodec<double> {
    static double decode(const Json& value, const JsonContext&, const std::string& path)
    {
        return json_detail::number(value, path);
    }
    static Json encode(double value) { return value; }
};

template <>
struct JsonCodec<float> {
    static float decode(const Json& value, const JsonContext&, const std::string& path)
    {
        return static_cast<float>(json_detail::number(value, path));
    }
    static Json encode(float value) { return static_cast<double>(value); }
};

template <>
struct JsonCodec<std::string> {
    static std::string decode(const Json& value, const JsonContext&, const std::string& path);
    static Json encode(const std::string& value) { return value; }
};

template <>
struct JsonCodec<QString> {
    static QString decode(const Json& value, const JsonContext&, const std::string& path);
    static Json encode(const QString& value) { return value.toStdString(); }
};

// UUIDs are stored as upper-case standard text and read in either case.
template <>
struct JsonCodec<QUuid> {
    static QUuid decode(const Json& value, const JsonContext&, const std::string& path);
    static Json encode(const QUuid& value);
};

// Points as [x, y], sizes as [width, height], rectangles as [[x, y], [width, height]].
template <>
struct JsonCodec<QPointF> {
    static QPointF decode(const Json& value, const JsonContext&, const std::string& path);
    static Json encode(const QPointF& value) { return Json::array({value.x(), value.y()}); }
};

template <>
struct JsonCodec<QSizeF> {
    static QSizeF decode(const Json& value, const JsonContext&, const std::string& path);
    static Json encode(const QSizeF& value) { return Json::array({value.width(), value.height()}); }
};

template <>
struct JsonCodec<QRectF> {
    static QRectF decode(const Json& value, const JsonContext&, const std::string& path);
    static Json encode(const QRectF& value);
};

template <typename T>
struct JsonCodec<std::vector<T>> {
    static std::vector<T> decode(const Json& value, const JsonContext& context, const std::string& path)
    {
        if (!value.is_array())
            json_detail::mismatch(path, "Array", value);
        std::vector<T> result;
        result.reserve(value.size());
        for (std::size_t i = 0; i < value.size(); ++i)
            result.push_back(decodeJson<T>(value[i], context, json_detail::indexPath(path, i)));
        return result;
    }
    static Json encode(const std::vector<T>& values)
    {
        Json result = Json::array();
        for (const auto& item : values)
            result.push_back(encodeJson(item));
        return result;
    }
};

// A map keyed by UUID is stored as an array alternating key and value.
template <typename T>
struct JsonCodec<std::map<QUuid, T>> {
    static std::map<QUuid, T> decode(const Json& value, const JsonContext& context, const std::string& path)
    {
        if (!value.is_array())
            json_detail::mismatch(path, "Array", value);
        if (value.size() % 2 != 0)
            json_detail::corrupted(path, "Expected collection of key-value pairs; encountered odd-length array instead.");
        std::map<QUuid, T> result;
        for (std::size_t i = 0; i < value.size(); i += 2) {
            auto key = decodeJson<QUuid>(value[i], context, json_detail::indexPath(path, i));
            result.insert_or_assign(key, decodeJson<T>(value[i + 1], context, json_detail::indexPath(path, i + 1)));
        }
        return result;
    }
    static Json encode(const std::map<QUuid, T>& values)
    {
        Json result = Json::array();
        for (const auto& [key, item] : values) {
            result.push_back(encodeJson(key));
            result.push_back(encodeJson(item));
        }
        return result;
    }
};

template <typename T>
T decodeJson(const Json& value, const JsonContext& context, const std::string& path)
{
    return JsonCodec<T>::decode(value, context, path);
}

template <typename T>
Json encodeJson(const T& value)
{
    return JsonCodec<T>::encode(value);
}

// Parses JSON text; malformed text, or text nesting over 512 arrays and objects deep, throws dataCorrupted.
Json parseJson(std::string_view text);

} // namespace kestrava
