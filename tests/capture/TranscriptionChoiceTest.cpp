/*
 * Checks the titles of transcription choices: the default defers the choice, Scribe has a fixed
 * title, and a device locale is reduced to its language.
 */
#include "capture/TranscriptionChoice.h"

#include <gtest/gtest.h>

using namespace kestrava;

TEST(TranscriptionChoice, Titles)
{
    EXPECT_EQ(TranscriptionChoice{}.title(), QStringLiteral("Choose after recording"));
    EXPECT_EQ(
        TranscriptionChoice{TranscriptionChoice::Scribe{}}.title(), QStringLiteral("ElevenLabs Scribe \u00B7 Auto"));
    struct Case {
        QString locale;
        QString title;
    };
    // Region and separator are dropped, so de_DE and en-US both work; an unknown language such as
    // zz_QQ falls back to its bare code zz.
    for (const Case& c : {Case{QStringLiteral("de_DE"), QStringLiteral("On this computer \u00B7 German")},
             Case{QStringLiteral("en-US"), QStringLiteral("On this computer \u00B7 English")},
             Case{QStringLiteral("fr_CA"), QStringLiteral("On this computer \u00B7 French")},
             Case{QStringLiteral("ja"), QStringLiteral("On this computer \u00B7 Japanese")},
             Case{QStringLiteral("zz_QQ"), QStringLiteral("On this computer \u00B7 zz")}}) {
        EXPECT_EQ(TranscriptionChoice{TranscriptionChoice::Device{c.locale}}.title(), c.title)
            << c.locale.toStdString();
    }
}
