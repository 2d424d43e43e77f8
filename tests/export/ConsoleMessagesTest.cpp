/*
 * Each row gives ConsoleMessages::keeps a message's type, category and text together with the
 * answer expected, and one loop compares them all.
 */
#include "export/ConsoleMessages.h"

#include <gtest/gtest.h>

using namespace kestrava;

TEST(ConsoleMessages, KeepsTheProgramsOwnMessagesAndRealErrors)
{
    struct Case {
        QtMsgType type;
        const char* category;
        const char* message;
        bool kept;
    };
    // "default" is the category Qt gives to messages logged without one, so the toolkit's own
    // warnings can arrive under the same category as the program's. For those rows the text has to
    // decide, and a harmless warning must be recognised by its wording. A warning that isn't
    // recognised is kept, as the "Component is not ready" row shows.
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
        {QtWarningMsg, "default", "PulseAudioService: pa_context_connect() failed", false},
    };
    // EXPECT_EQ lets the remaining rows run after a mismatch, and the message printed names the
    // row.
    for (const Case& c : cases)
        EXPECT_EQ(ConsoleMessages::keeps(c.type, c.category, QString::fromUtf8(c.message)), c.kept) << c.message;
}
