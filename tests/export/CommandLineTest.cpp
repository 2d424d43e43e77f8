#include "export/CommandLine.h"

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

struct RoadCase {
    const char* name;
    QStringList arguments;
    CommandLine expected;
};

const CommandLine application{CommandLine::Road::application, {}};
const CommandLine storeKey{CommandLine::Road::storeVoiceKey, {}};

CommandLine exportTo(const char* path)
{
    return {CommandLine::Road::exportSample, QString::fromUtf8(path)};
}

} // namespace

TEST(CommandLine, ChoosesOneRoad)
{
    const std::vector<RoadCase> cases = {
        {"no arguments", {}, application},
        {"unknown options only", {"--verbose", "-x", "file.mp4"}, application},
        {"key option", {"--store-voice-key"}, storeKey},
        {"key option wins over an export", {"--export", "out.mp4", "--store-voice-key"}, storeKey},
        {"key option right after --export", {"--export", "--store-voice-key"}, storeKey},
        {"key option before an export", {"--store-voice-key", "--export", "out.mp4"}, storeKey},
        {"export with a path", {"--export", "out.mp4"}, exportTo("out.mp4")},
        {"export among other arguments", {"-v", "--export", "films/a b.GIF", "x"}, exportTo("films/a b.GIF")},
        {"--export as the last argument", {"one", "--export"}, application},
        {"first of two exports", {"--export", "a.mp4", "--export", "b.gif"}, exportTo("a.mp4")},
        {"two exports in a row", {"--export", "--export", "b.gif"}, exportTo("--export")},
        {"the element after --export whatever it is", {"--export", "--snapshot"}, exportTo("--snapshot")},
        {"no equals-sign splitting", {"--export=out.mp4"}, application},
        {"options are case-sensitive", {"--EXPORT", "out.mp4", "--Store-Voice-Key"}, application},
    };
    for (const RoadCase& c : cases)
        EXPECT_EQ(CommandLine::choose(c.arguments), c.expected) << c.name;
}
