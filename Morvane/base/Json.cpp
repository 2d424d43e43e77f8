/*
 * Turns parsed JSON into typed values and reports every refusal it makes as a JsonError carrying
 * the path of the offending value. Text enters through parseJson, which bounds its nesting before
 * the parser runs; JsonReader then looks up keys, and the codecs check shape and range before
 * converting. Paths grow on the way down, by key in pathTo and by position in indexPath, so a
 * failure deep inside reads like "a.b[2]".
 */
#include "base/Json.h"

#include <cmath>
#include <limits>

namespace kestrava {

namespace {

// The names carry their article because mismatch() puts them straight into a sentence. The default
// covers the three number types: signed, unsigned and floating point.
const char* typeName(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "a dictionary";
    case Json::value_t::binary: return "binary data";
    case Json::value_t::discarded: return "nothing";
    default: return "a number";
    }
}

template <typename Int>
Int integer(const Json& value, const std::string& path, std::string_view name)
{
    if (value.is_number_integer()) {
        // The library keeps unsigned and signed integers apart. Each is compared in its own 64-bit
        // type, so a huge unsigned value cannot turn negative before the check.
        if (value.is_number_unsigned()) {
            const auto n = value.get<std::uint64_t>();
            if (n <= static_cast<std::uint64_t>(std::numeric_limits<Int>::max()))
                return static_cast<Int>(n);
        } else {
            const auto n = value.get<std::int64_t>();
            if (n >= std::numeric_limits<Int>::min() && n <= std::numeric_limits<Int>::max())
                return static_cast<Int>(n);
        }
    } else if (value.is_number_float()) {
        const double n = value.get<double>();
        // The upper bound is written as the negated minimum and excluded, because that power of
        // two is exact as a double. The maximum of a 64-bit Int is not: it would round up to 2^63
        // and let that value into an overflowing cast. NaN fails the first comparison.
        if (std::trunc(n) == n && n >= static_cast<double>(std::numeric_limits<Int>::min())
            && n < -static_cast<double>(std::numeric_limits<Int>::min()))
            return static_cast<Int>(n);
    } else {
        json_detail::mismatch(path, name, value);
    }
    json_detail::corrupted(path, "Parsed JSON number <" + value.dump() + "> does not fit in " + std::string(name) + ".");
}

} // namespace

// The base class is initialised first, so the full message is built while path and description
// still hold their text; only then are they moved into the fields. An empty path, meaning the
// root, adds no "(at ...)" part.
JsonError::JsonError(Kind kind, std::string path, std::string description)
    : std::runtime_error(description + (path.empty() ? std::string() : " (at \"" + path + "\")"))
    , kind_(kind)
    , path_(std::move(path))
    , description_(std::move(description))
{
}

// Only a reference to the value is kept, so the JSON must outlive the reader.
JsonReader::JsonReader(const Json& value, JsonContext context, std::string path)
    : json_(value)
    , context_(context)
    , path_(std::move(path))
{
    // The member path_ is used here because the parameter has been moved from.
    if (!value.is_object())
        json_detail::mismatch(path_, "Dictionary", value);
}

std::string JsonReader::pathTo(std::string_view key) const
{
    return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

void JsonReader::corrupted(std::string_view key, const std::string& description) const
{
    json_detail::corrupted(pathTo(key), description);
}

// Treats a stored null like a missing key, which get, optional, value and has all inherit. The
// pointer leads into the JSON being read and is not owned.
const Json* JsonReader::find(std::string_view key) const
{
    const auto it = json_.find(key);
    if (it == json_.end() || it->is_null())
        return nullptr;
    return &*it;
}

namespace json_detail {

void mismatch(const std::string& path, std::string_view expected, const Json& found)
{
    throw JsonError(JsonError::Kind::typeMismatch, path,
                    "Expected to decode " + std::string(expected) + " but found " + typeName(found) + " instead.");
}

void corrupted(const std::string& path, const std::string& description)
{
    throw JsonError(JsonError::Kind::dataCorrupted, path, description);
}

std::string indexPath(const std::string& path, std::size_t index)
{
    return path + "[" + std::to_string(index) + "]";
}

double number(const Json& value, const std::string& path)
{
    if (!value.is_number())
        mismatch(path, "Double", value);
    return value.get<double>();
}

// Reads exactly two numbers, the stored form of points and sizes. Each element is read under its
// own path, so [1, "x"] at "p" fails at "p[1]".
std::array<double, 2> pair(const Json& value, const std::string& path)
{
    if (!value.is_array())
        mismatch(path, "Array", value);
    if (value.size() != 2)
        corrupted(path, "Expected an array of two numbers.");
    return {number(value[0], indexPath(path, 0)), number(value[1], indexPath(path, 1))};
}

} // namespace json_detail

// Accepts only true and false; the numbers 0 and 1 are a type mismatch.
bool JsonCodec<bool>::decode(const Json& value, const JsonContext&, const std::string& path)
{
    if (!value.is_boolean())
        json_detail::mismatch(path, "Bool", value);
    return value.get<bool>();
}

int JsonCodec<int>::decode(const Json& value, const JsonContext&, const std::string& path)
{
    return integer<int>(value, path, "Int");
}

std::int64_t JsonCodec<std::int64_t>::decode(const Json& value, const JsonContext&, const std::string& path)
{
    return integer<std::int64_t>(value, path, "Int64");
}

std::string JsonCodec<std::string>::decode(const Json& value, const JsonContext&, const std::string& path)
{
    if (!value.is_string())
        json_detail::mismatch(path, "String", value);
    return value.get<std::string>();
}

QString JsonCodec<QString>::decode(const Json& value, const JsonContext&, const std::string& path)
{
    if (!value.is_string())
        json_detail::mismatch(path, "String", value);
    return QString::fromStdString(value.get_ref<const std::string&>());
}

QUuid JsonCodec<QUuid>::decode(const Json& value, const JsonContext&, const std::string& path)
{
    if (!value.is_string())
        json_detail::mismatch(path, "String", value);
    const auto& text = value.get_ref<const std::string&>();
    // The length check admits only the plain 36-character form and turns away the braced one,
    // which QUuid would also read.
    const QUuid uuid = text.size() == 36 ? QUuid::fromString(QLatin1String(text.data(), 36)) : QUuid();
    // A null QUuid stands both for unreadable text and for the genuine all-zero UUID, so the text
    // itself is compared to let the latter through.
    if (uuid.isNull() && text != "00000000-0000-0000-0000-000000000000")
        json_detail::corrupted(path, "Attempted to decode UUID from invalid UUID string.");
    return uuid;
}

Json JsonCodec<QUuid>::encode(const QUuid& value)
{
    return value.toString(QUuid::WithoutBraces).toUpper().toStdString();
}

QPointF JsonCodec<QPointF>::decode(const Json& value, const JsonContext&, const std::string& path)
{
    const auto [x, y] = json_detail::pair(value, path);
    return {x, y};
}

QSizeF JsonCodec<QSizeF>::decode(const Json& value, const JsonContext&, const std::string& path)
{
    const auto [width, height] = json_detail::pair(value, path);
    return {width, height};
}

// Reads [[1, 2], [3, 4]] as x 1, y 2, width 3 and height 4. The numbers are not range checked, so
// a negative width or height is kept.
QRectF JsonCodec<QRectF>::decode(const Json& value, const JsonContext&, const std::string& path)
{
    if (!value.is_array())
        json_detail::mismatch(path, "Array", value);
    if (value.size() != 2)
        json_detail::corrupted(path, "Expected an origin and a size.");
    const auto [x, y] = json_detail::pair(value[0], json_detail::indexPath(path, 0));
    const auto [width, height] = json_detail::pair(value[1], json_detail::indexPath(path, 1));
    return {x, y, width, height};
}

Json JsonCodec<QRectF>::encode(const QRectF& value)
{
    return Json::array({Json::array({value.x(), value.y()}), Json::array({value.width(), value.height()})});
}

namespace {

// Far deeper than any record the program reads. The parsed tree is copied, compared and written out by
// recursion, so outside text nested without bound would overflow the stack.
constexpr int nestingLimit = 512;

// Whether arrays and objects in `text` nest deeper than the limit, counting brackets outside strings. Up to
// where the text stops being JSON this is the parser's own depth, so refusing here keeps the parser (and the
// memory it takes) within the limit, whatever the text holds.
bool nestsTooDeep(std::string_view text)
{
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string and brackets after
            // it are still taken as text.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // 512 open levels pass and the 513th is refused at once, without scanning the rest.
            if (++depth > nestingLimit)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

} // namespace

// Gives callers a single error type: the parser's own exceptions are rethrown as dataCorrupted
// with an empty path, keeping their message.
Json parseJson(std::string_view text)
{
    // Has to come before the parse, which would otherwise build the deep tree first.
    if (nestsTooDeep(text))
        json_detail::corrupted({}, "The given data was not valid JSON. It nests more than 512 levels deep.");
    try {
        return Json::parse(text);
    } catch (const Json::exception& error) {
        json_detail::corrupted({}, std::string("The given data was not valid JSON. ") + error.what());
    }
}

} // namespace kestrava
