#include "app/CommandLine.h"
#include "snapshot/CommandTable.h"

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

using Road = CommandLine::Road;

struct RoadCase {
    const char* name;
    QStringList arguments;
    CommandLine expected;
};

const CommandLine windows{Road::windows, {}, {}};
const CommandLine storeKey{Road::storeVoiceKey, {}, {}};
const CommandLine snapshot{Road::snapshot, {}, {}};
const CommandLine missingPath{Road::missingExportPath, {}, {}};

CommandLine exportTo(const char* path)
{
    return {Road::exportSample, QString::fromUtf8(path), {}};
}

CommandLine opening(const char* path)
{
    return {Road::windows, {}, QString::fromUtf8(path)};
}

} // namespace

TEST(CommandLine, ChoosesOneRoad)
{
    const std::vector<RoadCase> cases = {
        {"no arguments", {}, windows},
        {"unknown options only", {"--verbose", "-x"}, windows},
        {"a project file", {"films/Demo.kestrava"}, opening("films/Demo.kestrava")},
        {"the first of two files, after options", {"--verbose", "a.kestrava", "b.kestrava"}, opening("a.kestrava")},
        {"any file goes to the editor, which opens only projects", {"notes.txt"}, opening("notes.txt")},
        {"key option", {"--store-voice-key"}, storeKey},
        {"key option wins over an export", {"--export", "out.mp4", "--store-voice-key"}, storeKey},
        {"key option right after --export", {"--export", "--store-voice-key"}, storeKey},
        {"key option before an export", {"--store-voice-key", "--export", "out.mp4"}, storeKey},
        {"export with a path", {"--export", "out.mp4"}, exportTo("out.mp4")},
        {"export among other arguments", {"-v", "--export", "films/a b.GIF", "x"}, exportTo("films/a b.GIF")},
        {"--export as the last argument", {"one", "--export"}, missingPath},
        {"first of two exports", {"--export", "a.mp4", "--export", "b.gif"}, exportTo("a.mp4")},
        {"two exports in a row", {"--export", "--export", "b.gif"}, exportTo("--export")},
        {"the element after --export whatever it is", {"--export", "--snapshot"}, exportTo("--snapshot")},
        {"an export wins over a snapshot", {"--snapshot", "out.png", "--export", "a.mp4"}, exportTo("a.mp4")},
        {"a snapshot with its picture", {"--snapshot", "out.png", "--onboarding"}, snapshot},
        {"--snapshot without a picture opens the windows", {"--snapshot"}, windows},
        {"help", {"--help"}, {Road::help, {}, {}}},
        {"short help", {"x.kestrava", "-h"}, {Road::help, {}, {}}},
        {"no equals-sign splitting", {"--export=out.mp4"}, windows},
        {"options are case-sensitive", {"--EXPORT", "out.mp4", "--Store-Voice-Key"}, opening("out.mp4")},
    };
    for (const RoadCase& c : cases)
        EXPECT_EQ(CommandLine::choose(c.arguments), c.expected) << c.name;
}

TEST(CommandLine, HelpSaysWhatRunningWithoutOptionsOpensAndListsTheCommandWords)
{
    const QString usage = CommandLine::usage();
    EXPECT_TRUE(usage.startsWith(QStringLiteral("Kestrava makes short narrated product-demo videos")));
    EXPECT_TRUE(usage.contains(QStringLiteral("open the welcome window; later starts open the editor")));
    EXPECT_FALSE(usage.contains(QStringLiteral("open the editor\n")));
    EXPECT_TRUE(usage.endsWith(CommandTable::standard().help()));
}
