/*
 * Drives the JSON layer through a sample record, Mark, whose fromJson and toJson use required,
 * defaulted and optional fields. decodeJson reads the tree that parseJson builds and encodeJson
 * goes the other way, so a record can be compared with itself after a round trip. Both reading
 * steps report failures as JsonError, with a kind and, for record fields, the path of the key. The
 * remaining tests cover numbers, nesting depth and maps keyed by UUID.
 */
#include "base/Json.h"

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

enum class Shape { circle, roundedSquare };

struct Mark {
    QUuid id;
    QString title;
    Shape shape = Shape::circle;
    QRectF frame;
    std::optional<QPointF> anchor;
    std::vector<double> times;
    double scale = 1;

    // get needs its key and throws without it, value falls back to the default for a missing or
    // null key, and optional gives an empty result for either.
    static Mark fromJson(const JsonReader& in)
    {
        Mark mark;
        mark.id = in.get<QUuid>("id");
        mark.title = in.get<QString>("title");
        mark.shape = in.value("shape", Shape::circle);
        mark.frame = in.get<QRectF>("frame");
        mark.anchor = in.optional<QPointF>("anchor");
        mark.times = in.value("times", std::vector<double>{});
        // Project archives keep the stored scale; elsewhere it is held between 1 and 2, so 9 is
        // read as 2.
        mark.scale = in.context().projectArchive ? in.get<double>("scale") : std::clamp(in.get<double>("scale"), 1.0, 2.0);
        return mark;
    }

    Json toJson() const
    {
        Json out = Json::object();
        // Keys come out in the order of these calls, and the exact text compared below depends on
        // it.
        putJson(out, "id", id);
        putJson(out, "title", title);
        putJson(out, "shape", shape);
        putJson(out, "frame", frame);
        putJson(out, "anchor", anchor);
        putJson(out, "times", times);
        putJson(out, "scale", scale);
        return out;
    }

    // Comparing every field makes the round-trip check cover a field added later.
    bool operator==(const Mark&) const = default;
};

const QUuid markId = QUuid::fromString(QStringLiteral("6f1c2a5e-0b7d-4c1e-9a3f-2d4b5c6e7f80"));

} // namespace

// Gives each enumerator its JSON text. Text outside the table, such as hexagon, fails with
// dataCorrupted.
template <>
struct kestrava::JsonEnumNames<Shape> {
    static constexpr std::array<std::pair<Shape, std::string_view>, 2> names{
        {{Shape::circle, "circle"}, {Shape::roundedSquare, "roundedSquare"}}};
};

TEST(Json, RecordsRoundTripInKeyOrderWithTheSharedShapes)
{
    const Mark mark{markId, QString::fromUtf8("Caf\xC3\xA9"), Shape::roundedSquare, QRectF(1, 2, 30.5, 40),
                    QPointF(0.25, 0.75), {0, 1.5}, 1.5};
    const Json json = encodeJson(mark);
    // The UUID is written in upper case, and the frame as its origin and size: the second pair is
    // 30.5 by 40, not the corner at 31.5 and 42.
    EXPECT_EQ(json.dump(), R"({"id":"6F1C2A5E-0B7D-4C1E-9A3F-2D4B5C6E7F80","title":"Café","shape":"roundedSquare",)"
                           R"("frame":[[1.0,2.0],[30.5,40.0]],"anchor":[0.25,0.75],"times":[0.0,1.5],"scale":1.5})");
    EXPECT_EQ(decodeJson<Mark>(parseJson(json.dump())), mark);
}

TEST(Json, AbsentOrNullOptionalsReadAsNoneAndAreNotWritten)
{
    const Json withNull = parseJson(R"({"id":"6f1c2a5e-0b7d-4c1e-9a3f-2d4b5c6e7f80","title":"t",
        "frame":[[0,0],[1,1]],"anchor":null,"shape":null,"scale":9})");
    const Mark mark = decodeJson<Mark>(withNull);
    EXPECT_EQ(mark.id, markId) << "lower-case UUID text reads too";
    EXPECT_FALSE(mark.anchor);
    EXPECT_EQ(mark.shape, Shape::circle);
    EXPECT_EQ(mark.scale, 2.0) << "clamped outside a project archive";
    EXPECT_FALSE(encodeJson(mark).contains("anchor"));
    EXPECT_EQ(decodeJson<Mark>(withNull, JsonContext{.projectArchive = true}).scale, 9.0);
}

TEST(Json, ReadingErrorsNameTheKeyAndTheKind)
{
    struct Case {
        const char* json;
        JsonError::Kind kind;
        const char* path;
    };
    // Each object row breaks one field and leaves the rest valid. Array positions are part of the
    // path, so the short pair in frame is frame[1]; an error at the root has an empty path.
    const Case cases[] = {
        {R"({"title":"t","frame":[[0,0],[1,1]],"scale":1})", JsonError::Kind::keyNotFound, "id"},
        {R"({"id":"6f1c2a5e-0b7d-4c1e-9a3f-2d4b5c6e7f80","title":5,"frame":[[0,0],[1,1]],"scale":1})",
         JsonError::Kind::typeMismatch, "title"},
        {R"({"id":"nope","title":"t","frame":[[0,0],[1,1]],"scale":1})", JsonError::Kind::dataCorrupted, "id"},
        {R"({"id":"6f1c2a5e-0b7d-4c1e-9a3f-2d4b5c6e7f80","title":"t","frame":[[0,0],[1]],"scale":1})",
         JsonError::Kind::dataCorrupted, "frame[1]"},
        {R"({"id":"6f1c2a5e-0b7d-4c1e-9a3f-2d4b5c6e7f80","title":"t","frame":[[0,0],[1,1]],"shape":"hexagon","scale":1})",
         JsonError::Kind::dataCorrupted, "shape"},
        {R"({"id":"6f1c2a5e-0b7d-4c1e-9a3f-2d4b5c6e7f80","title":"t","frame":[[0,0],[1,1]],"times":[1,"x"],"scale":1})",
         JsonError::Kind::typeMismatch, "times[1]"},
        {R"([1,2])", JsonError::Kind::typeMismatch, ""},
    };
    for (const auto& [text, kind, path] : cases) {
        try {
            decodeJson<Mark>(parseJson(text));
            ADD_FAILURE() << "no error for " << text;
        } catch (const JsonError& error) {
            EXPECT_EQ(error.kind(), kind) << text;
            EXPECT_EQ(error.path(), path) << text;
        }
    }
}

TEST(Json, NumbersAndMalformedText)
{
    EXPECT_EQ(decodeJson<int>(parseJson("3")), 3);
    EXPECT_EQ(decodeJson<int>(parseJson("3.0")), 3);
    EXPECT_EQ(decodeJson<double>(parseJson("3")), 3.0);
    // 3.5 is not whole and 4294967296, 2 to the power 32, exceeds a 32-bit int; both are refused
    // rather than rounded or wrapped.
    EXPECT_THROW(decodeJson<int>(parseJson("3.5")), JsonError);
    EXPECT_THROW(decodeJson<int>(parseJson("4294967296")), JsonError);
    EXPECT_THROW(decodeJson<bool>(parseJson("1")), JsonError);
    // An unfinished object, a number too large for a double and empty text share one kind.
    for (const char* text : {"{\"a\":", "[1e999]", ""}) {
        try {
            parseJson(text);
            ADD_FAILURE() << text;
        } catch (const JsonError& error) {
            EXPECT_EQ(error.kind(), JsonError::Kind::dataCorrupted) << text;
        }
    }
}

// Outside text nested without bound would overflow the stack when the tree is copied or written out, and
// unclosed brackets would take gigabytes: it is refused before it is parsed.
TEST(Json, TextNestedMoreThan512DeepIsRefusedBeforeItIsParsed)
{
    const auto nested = [](std::size_t depth, const std::string& inner = {}) {
        return std::string(depth, '[') + inner + std::string(depth, ']');
    };
    EXPECT_EQ(parseJson(nested(512)).dump(), nested(512));
    // Brackets inside strings, escaped quotes included, are text.
    const std::string brackets = R"("\"[{)" + std::string(600, '[') + R"(\\")";
    // The string ends in an escaped backslash followed by its closing quote; taking that quote as
    // escaped would misread where the string ends and count the brackets wrongly.
    EXPECT_EQ(parseJson(nested(512, brackets)).dump(), nested(512, brackets));
    EXPECT_EQ(parseJson(R"({"a":")" + std::string(600, '{') + R"("})")["a"], std::string(600, '{'));

    // The row with the quoted bracket is 513 deep, one outer array around 512; counting the
    // bracket in the string as a close would make it look like 512.
    const struct {
        const char* name;
        std::string text;
    } refused[] = {
        {"513 arrays", nested(513)},
        {"513 objects",
            [] {
                std::string text;
                for (int i = 0; i < 513; ++i)
                    text += R"({"a":)";
                return text + "1" + std::string(513, '}');
            }()},
        {"after a string holding a closing bracket", R"(["]",)" + nested(512) + "]"},
        {"70,000 deep in 140 KB", nested(70'000)},
        {"36 MiB of unclosed brackets", std::string(37'748'736, '[')},
    };
    for (const auto& item : refused) {
        try {
            parseJson(item.text);
            ADD_FAILURE() << item.name;
        } catch (const JsonError& error) {
            EXPECT_EQ(error.kind(), JsonError::Kind::dataCorrupted) << item.name;
            EXPECT_EQ(error.description(), "The given data was not valid JSON. It nests more than 512 levels deep.")
                << item.name;
        }
    }
}

TEST(Json, UuidMapsAreAlternatingArrays)
{
    const QUuid other = QUuid::fromString(QStringLiteral("00000000-0000-0000-0000-000000000001"));
    using Map = std::map<QUuid, double>;
    // The map sorts by key, so the entry given second comes out first.
    const Map map{{markId, 1.5}, {other, 2}};
    const Json json = encodeJson(map);
    ASSERT_TRUE(json.is_array());
    ASSERT_EQ(json.size(), 4u);
    EXPECT_EQ(json[0], "00000000-0000-0000-0000-000000000001");
    EXPECT_EQ(json[1], 2.0);
    EXPECT_EQ(decodeJson<Map>(json), map);
    // A key without a value leaves an odd number of elements, which is refused.
    EXPECT_THROW(decodeJson<Map>(parseJson(R"(["00000000-0000-0000-0000-000000000001"])")), JsonError);
}
