/*
 * Two decisions are checked against tables of inputs: which road a list of arguments leads to, and
 * whether a console message is kept. Both calls take everything they need as arguments, so the
 * rows are independent and a new rule needs only a new row. A failing row prints its name or
 * message and the loop goes on to the next.
 */
#include "export/CommandLine.h"
#include "export/ConsoleMessages.h"

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

// `arguments` holds no program name: an option in first place is already recognised as one.
struct RoadCase {
    const char* name;
    QStringList arguments;
    CommandLine expected;
};

// Roads other than an export carry an empty path, and the comparison covers it.
const CommandLine application{CommandLine::Road::application, {}};
const CommandLine storeKey{CommandLine::Road::storeVoiceKey, {}};

CommandLine exportTo(const char* path)
{
    return {CommandLine::Road::exportSample, QString::fromUtf8(path)};
}

} // namespace

TEST(CommandLine, ChoosesOneRoad)
{
    // The key option wins wherever it stands, even in the place of an export's path. Otherwise the
    // first --export that has an element after it decides, and that element is the path unchanged,
    // even if it looks like an option: "--export --export b.gif" exports to "--export". Whatever
    // is left, a trailing --export included, opens the application.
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

TEST(ConsoleMessages, KeepsTheProgramsOwnMessagesAndRealErrors)
{
    struct Case {
        QtMsgType type;
        const char* category;
        const char* message;
        bool kept;
    };
    // Neither type nor category settles a row alone. An info note in qt.webenginecontext is
    // dropped while a critical message there is kept, and two "default" warnings can differ just
    // by their text, as the QQmlComponent and QStandardPaths rows do.
    const Case cases[] = {
        // The program's own warnings and every error.
        {QtWarningMsg, "default", "KESTRAVA_HOSTED_URL is ignored: only an https address is allowed.", true},
        {QtCriticalMsg, "default", "Background work failed: disk full", true},
        {QtCriticalMsg, "qt.webenginecontext", "The render process crashed", true},
        {QtInfoMsg, "default", "A note of the program", true},
        // The toolkit's warnings that are not known to be harmless.
        {QtWarningMsg, "qt.multimedia", "The sound input stopped", true},
        {QtWarningMsg, "default", "QQmlComponent: Component is not ready", true},
        // The toolkit's and browser engine's internal notes and harmless warnings.
        {QtInfoMsg, "qt.webenginecontext", "\n\nGL Type: disabled\nSurface Type: DefaultRenderableType", false},
        {QtDebugMsg, "qt.qpa.fonts", "Populating font family aliases", false},
        {QtWarningMsg, "default", "QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-root'", false},
        {QtInfoMsg, "default", "Sandboxing disabled by user.", false},
        {QtWarningMsg, "default",
            "WebEngineContext used before QtWebEngineCore::initialize() or OpenGL context creation failed.", false},
        {QtWarningMsg, "default",
            "QWebEngineLoadingInfo is neither a QObject, nor default- and copy-constructible. You should not use it "
            "as a QML type.",
            false},
        {QtWarningMsg, "default", "This plugin does not support propagateSizeHints()", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConsoleMessages::keeps(c.type, c.category, QString::fromUtf8(c.message)), c.kept) << c.message;
}
