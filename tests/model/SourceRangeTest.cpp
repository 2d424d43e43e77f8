/*
 * Pins down how a stretch of source time maps to playback time. A range has a start and a length
 * in the source, a duration in playback, and optionally spans that cut the length into separate
 * parts. The tests cover which values are valid, how pieces and keeping divide the duration, and
 * what is stored; reading and checking are separate steps, so a range read from JSON may still be
 * invalid.
 */
#include "model/SourceRange.h"

#include "JsonTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kestrava {
namespace {

using Span = SourceRange::Span;

// Turns a braced list into a vector for the optional member. A bare {} there means no spans at
// all, while an empty vector means a list without entries, and the two behave differently.
std::vector<Span> spans(std::initializer_list<Span> list)
{
    return list;
}

TEST(SourceRangeTest, Validity)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        SourceRange range;
        bool valid;
    } cases[] = {
        {"one tick", {0, 1.0 / 600, 1.0 / 600, {}}, true},
        {"length below a tick", {0, 0.0016, 1, {}}, false},
        {"zero duration", {0, 1, 0, {}}, false},
        {"duration above an hour", {0, 1, 3600.001, {}}, false},
        {"start at one day", {86400, 1, 1, {}}, true},
        {"start past one day", {86400.5, 1, 1, {}}, false},
        {"negative start", {-0.1, 1, 1, {}}, false},
        {"not a number", {nan, 1, 1, {}}, false},
        {"infinite duration", {0, 1, inf, {}}, false},
        {"length above an hour", {0, 3600.5, 10, {}}, false},
        {"one span", {0, 1, 1, spans({{0, 1}})}, false},
        {"two spans", {0, 2, 2, spans({{0, 1}, {3, 1}})}, true},
        {"first span elsewhere", {0, 2, 2, spans({{0.5, 1}, {3, 1}})}, false},
        {"sum off by 2 us", {0, 2, 2, spans({{0, 1}, {3, 1.000002}})}, false},
        {"sum off by 0.5 us", {0, 2, 2, spans({{0, 1}, {3, 1.0000005}})}, true},
        {"overlap by 0.5 us", {0, 2, 2, spans({{0, 1}, {0.9999995, 1}})}, true},
        {"overlap by 2 us", {0, 2, 2, spans({{0, 1}, {0.999998, 1}})}, false},
        {"span going back", {5, 2, 2, spans({{5, 1}, {2, 1}})}, false},
        {"short span", {0, 1.001, 1, spans({{0, 1}, {2, 0.001}})}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.range.isValid(), c.valid) << c.name;

    // Each round adds a span of 0.5 s, one second after the last, and lengthens the range to
    // match, so the count is the only thing wrong: 4097 spans fail, 4096 pass.
    SourceRange many{0, 0, 1, std::vector<Span>{}};
    for (int i = 0; i < 4097; ++i) {
        many.spans->push_back({i * 1.0, 0.5});
        many.length += 0.5;
    }
    EXPECT_FALSE(many.isValid());
    many.spans->pop_back();
    many.length -= 0.5;
    EXPECT_TRUE(many.isValid());
}

TEST(SourceRangeTest, PiecesShareTheDuration)
{
    const SourceRange plain{2, 3, 6, {}};
    EXPECT_EQ(plain.pieces(), std::vector<SourceRange>{plain});
    // Three seconds of source play in six, so each span gets twice its length: 1 s becomes 2 s and
    // 2 s become 4 s.
    const SourceRange kept{1, 3, 6, spans({{1, 1}, {5, 2}})};
    const std::vector<SourceRange> expected{{1, 1, 2, {}}, {5, 2, 4, {}}};
    EXPECT_EQ(kept.pieces(), expected);
    EXPECT_TRUE((SourceRange{0, 1, 1, std::vector<Span>{}}).pieces().empty());
}

TEST(SourceRangeTest, Keeping)
{
    const SourceRange plain{10, 4, 4, {}};
    EXPECT_EQ(plain.keeping({{0, 4}}), plain);

    // Double speed: two seconds of source per second of playback.
    const SourceRange fast{10, 8, 4, {}};
    // Intervals are given in playback time. At double speed 0.5 to 1.5 starts at source 10 + 0.5 *
    // 2 = 11 and covers 2 s; 2 to 3 starts at 14.
    const auto both = fast.keeping({{0.5, 1.5}, {2, 3}});
    ASSERT_TRUE(both);
    EXPECT_EQ(both->spans, spans({{11, 2}, {14, 2}}));
    EXPECT_DOUBLE_EQ(both->length, 4);
    EXPECT_DOUBLE_EQ(both->duration, 2);
    EXPECT_TRUE(both->isValid());

    // An interval running across two spans of a tightened range.
    const SourceRange tight{0, 4, 4, spans({{0, 2}, {5, 2}})};
    // Playback 0 to 2 lies in the first span and 2 to 4 in the second, so 1 to 3 takes source 1 to
    // 2 and 5 to 6.
    const auto across = tight.keeping({{1, 3}});
    ASSERT_TRUE(across);
    EXPECT_EQ(across->spans, spans({{1, 1}, {5, 1}}));
    EXPECT_DOUBLE_EQ(across->duration, 2);

    // Only crumbs below a tick remain.
    EXPECT_FALSE(plain.keeping({{0, 0.001}}));
    EXPECT_FALSE(plain.keeping({}));
    // A crumb is dropped but still counts for the duration.
    const auto crumb = tight.keeping({{1.9995, 3}});
    // Playback 1.9995 to 2 is 0.0005 s, less than a tick, so its span goes. The one left becomes a
    // plain range starting at 5, while the duration stays 3 - 1.9995 = 1.0005.
    ASSERT_TRUE(crumb);
    EXPECT_FALSE(crumb->spans);
    EXPECT_DOUBLE_EQ(crumb->start, 5);
    EXPECT_DOUBLE_EQ(crumb->duration, 1.0005);
}

TEST(SourceRangeTest, StoredForm)
{
    const SourceRange kept{1, 3, 6, spans({{1, 1}, {5, 2}})};
    EXPECT_EQ(test::roundTrip(kept), kept);
    const Json stored = encodeJson(SourceRange{1, 2, 3, {}});
    // Absent spans are left out of the stored object instead of being written as null.
    EXPECT_EQ(test::keysOf(stored), (std::vector<std::string>{"start", "length", "duration"}));
    EXPECT_EQ(test::read<SourceRange>(
                  R"({"start":1,"length":2,"duration":3,"spans":[{"start":1,"length":1},{"start":4,"length":1}]})")
                  .spans->size(),
        2u);
    EXPECT_NE(test::readError<SourceRange>(R"({"start":1,"length":2})"), "");
    EXPECT_NE(test::readError<SourceRange>(R"({"start":1,"length":2,"duration":2,"spans":[{"start":1}]})"), "");
    // Reading checks no limits.
    EXPECT_FALSE(test::read<SourceRange>(R"({"start":-5,"length":0,"duration":0})").isValid());
}

} // namespace
} // namespace kestrava
