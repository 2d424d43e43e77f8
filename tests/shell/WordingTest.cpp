#include "shell/kit/Wording.h"

#include "shell/kit/Shortcuts.h"

#include <gtest/gtest.h>

using namespace kestrava;

TEST(WordingTest, MacWordsAndKeySymbolsTakeTheDesktopsWords)
{
    struct Case {
        const char* from;
        const char* to;
    };
    const Case cases[] = {
        {"Show in Finder", "Show in Files"},
        {"Open in Vudova", "Open in Kestrava"},
        {"Match this code in your browser, then choose Connect Mac.",
            "Match this code in your browser, then choose Connect this computer."},
        {"Record a Mac window", "Record an app window"},
        {"Record yourself using a website or a Mac app (⇧⌘R)",
            "Record yourself using a website or an app (Ctrl+Shift+R)"},
        {"Choose a window in the macOS picker", "Choose a window in the window picker"},
        {"Transcribing on this Mac…", "Transcribing on this computer…"},
        {"On Mac · ", "On this computer · "},
        {"This planner runs on your Mac.", "This planner runs on this computer."},
        {"Use a key with Music access. Voice and music share this key in your Mac’s Keychain.",
            "Use a key with Music access. Voice and music share this key in this computer’s keyring."},
        {"Keychain couldn’t save this key.", "The keyring couldn’t save this key."},
        {"Saved in Keychain.", "Saved in the keyring."},
        {"Could not save to the keychain.", "Could not save to the keyring."},
        {"Signed out locally. Disconnect all Macs on the web to revoke the session.",
            "Signed out locally. Disconnect all computers on the web to revoke the session."},
        {"On-device transcription requires macOS 26 with an installed language.",
            "On-device transcription needs an installed speech model."},
        {"Export video (⌘E)", "Export video (Ctrl+E)"},
        {"Speak this line (⌘↩)", "Speak this line (Ctrl+Return)"},
        {"Drag in to trim, out to retime. Hold ⌥ to retime or ⇧ for frame precision.",
            "Drag in to trim, out to retime. Hold Alt to retime or Shift for frame precision."},
        {"Macro", "Macro"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Wording::adapt(QString::fromUtf8(c.from)), QString::fromUtf8(c.to)) << c.from;
}

TEST(WordingTest, HelpTextsNameTheShortcutsOfTheTable)
{
    EXPECT_EQ(Shortcuts::help(QStringLiteral("Export video"), Shortcut::exportVideo),
        Wording::adapt(QString::fromUtf8("Export video (⌘E)")));
    EXPECT_EQ(Shortcuts::help(QStringLiteral("Save the ready 1080p30 video"), Shortcut::quickExport),
        QStringLiteral("Save the ready 1080p30 video (Ctrl+Shift+E)"));
    EXPECT_EQ(Shortcuts::text(Shortcut::motion), QStringLiteral("Ctrl+Alt+M"));
    EXPECT_EQ(Shortcuts::text(Shortcut::previousFrame), Wording::adapt(QString::fromUtf8("⌥←")));
}
