#include "JsonTesting.h"
#include "model/VoiceClip.h"
#include "model/VoiceWord.h"

#include <gtest/gtest.h>

namespace kestrava {
namespace {

std::vector<QString> characters(const QString& text)
{
    std::vector<QString> result;
    for (const QChar c : text)
        result.push_back(QString(c));
    return result;
}

TEST(VoiceWordTest, GroupsCharactersIntoWords)
{
    const std::vector<VoiceWord> expected{{"Hi", 0.0, 0.2}, {"you", 0.3, 0.6}};
    EXPECT_EQ(VoiceWord::words(characters("Hi you"), {0.0, 0.1, 0.2, 0.3, 0.4, 0.5}, {0.1, 0.2, 0.3, 0.4, 0.5, 0.6}),
        expected);

    // Blanks at either end and in a row make no empty words; punctuation stays with its word.
    const std::vector<VoiceWord> blanks
        = VoiceWord::words(characters("  a,  b "), {0, 1, 2, 3, 4, 5, 6, 7}, {0.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5});
    EXPECT_EQ(blanks, (std::vector<VoiceWord>{{"a,", 2, 3.5}, {"b", 6, 6.5}}));

    // Characters without end times are ignored and do not split words.
    EXPECT_EQ(VoiceWord::words(characters("ab c"), {0, 1, 2, 3}, {0.5, 1.5}), (std::vector<VoiceWord>{{"ab", 0, 1.5}}));
    EXPECT_TRUE(VoiceWord::words({}, {}, {}).empty());
    EXPECT_EQ(VoiceWord::words({"\t", "x", "\n"}, {0, 1, 2}, {1, 2, 3}), (std::vector<VoiceWord>{{"x", 1, 2}}));
}

TEST(VoiceWordTest, StoredForms)
{
    const VoiceWord word{"Hello", 0.25, 0.5};
    EXPECT_EQ(test::roundTrip(word), word);
    EXPECT_EQ(test::keysOf(encodeJson(word)), (std::vector<std::string>{"text", "start", "end"}));
    EXPECT_NE(test::readError<VoiceWord>(R"({"text":"a","start":0})"), "");

    const VoiceClip::Pace pace{2.5, 3.75};
    EXPECT_EQ(test::roundTrip(pace), pace);
    EXPECT_EQ(test::keysOf(encodeJson(pace)), (std::vector<std::string>{"original", "narrated"}));
    EXPECT_NE(test::readError<VoiceClip::Pace>(R"({"original":2})"), "");
}

TEST(VoiceClipTest, EqualityComparesMediaByFile)
{
    VoiceClip a;
    a.url = QUrl::fromLocalFile("/elsewhere/a.caf");
    VoiceClip b = a;
    EXPECT_EQ(a, b);
    a.media = Scratch::Media("/elsewhere/a.caf");
    EXPECT_NE(a, b);
    b.media = Scratch::Media("/elsewhere/a.caf");
    EXPECT_EQ(a, b);
    b.pace = VoiceClip::Pace{1, 2};
    EXPECT_NE(a, b);
}

} // namespace
} // namespace kestrava
