/*
 * Checks the wording of the review step after a recording: the write button, the voice title, the
 * disclosure of what is sent, and the footer with its progress text. The functions are static and
 * depend on their arguments alone. Where several conditions hold at once, one text wins, so many
 * rows set more than one condition on purpose to pin down the order.
 */
#include "panels/walkthrough/ReviewState.h"

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

Voice voice(const char* id, const char* name)
{
    Voice v;
    v.id = QString::fromUtf8(id);
    v.name = QString::fromUtf8(name);
    return v;
}

} // namespace

TEST(ReviewState, TheWriteButtonNamesWhatIsMissingFirst)
{
    struct Case {
        bool mic, dub, speak, signIn;
        PlannerSource source;
        const char* action;
    };
    // A voice is missing when mic and dub are set and speak is not, and that comes before a needed
    // sign-in or a missing provider. In the third row the mic is off, so the same dub flag asks
    // for no voice and the sign-in is named. The built-in source counts as no provider, which
    // shows in the last row once nothing else is missing.
    const Case cases[] = {
        {true, true, false, true, PlannerSource::kestrava, "Choose voice"},
        {true, true, false, false, PlannerSource::builtIn, "Choose voice"},
        {false, true, false, true, PlannerSource::kestrava, "Sign in to write"},
        {true, false, false, false, PlannerSource::api, "Make AI video"},
        {true, true, true, false, PlannerSource::openRouter, "Make AI video"},
        {false, false, true, false, PlannerSource::builtIn, "Choose AI provider"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        EXPECT_EQ(ReviewState::action(c.mic, c.dub, c.speak, c.signIn, c.source), QString::fromUtf8(c.action));
    }

    // The three names exercise the shortening: the description after the dash is dropped, outer
    // blanks are trimmed, and a lone dash leaves nothing.
    const Voices voices{voice("a", "Bella - soft and warm"), voice("b", "  Rachel  "), voice("c", "-")};
    // A missing connection wins even though the id is in the list.
    EXPECT_EQ(ReviewState::voiceTitle(false, QStringLiteral("a"), voices), QStringLiteral("Connect ElevenLabs"));
    EXPECT_EQ(ReviewState::voiceTitle(true, QString(), voices), QStringLiteral("Choose voice"));
    EXPECT_EQ(ReviewState::voiceTitle(true, QStringLiteral("a"), voices), QStringLiteral("Bella"));
    EXPECT_EQ(ReviewState::voiceTitle(true, QStringLiteral("b"), voices), QStringLiteral("Rachel"));
    // A name that is empty after shortening and an id that is not in the list end in the same
    // general title.
    EXPECT_EQ(ReviewState::voiceTitle(true, QStringLiteral("c"), voices), QStringLiteral("ElevenLabs"));
    EXPECT_EQ(ReviewState::voiceTitle(true, QStringLiteral("gone"), voices), QStringLiteral("ElevenLabs"));
}

TEST(ReviewState, TheDisclosureSaysWhatLeavesThisComputer)
{
    using D = ReviewState::Disclosure;
    struct Case {
        // The table fills these facts by position, and most are bools, so two swapped values would
        // still compile and describe another case.
        D facts;
        const char* text;
    };
    // With the first fact set, the text speaks of frames and names the service; without it, the
    // text speaks of AI in general. The last two rows differ in the fifth fact alone, which
    // decides between narration that costs credits and a script without audio.
    const Case cases[] = {
        {{true, PlannerSource::api, true, true, false, false},
            "Sends notes and 3 uncropped frames per scene to Claude. New voice uses ElevenLabs credits."},
        {{true, PlannerSource::gemini, false, false, true, false},
            "Sends notes and 3 uncropped frames per scene to Gemini. Audio stays on this computer."},
        {{false, PlannerSource::api, true, true, false, false},
            "AI rewrites these notes for your video. The new voice uses ElevenLabs credits. Your original stays in the "
            "project."},
        {{false, PlannerSource::api, true, false, true, true},
            "AI writes captions from the text above. The video keeps your original voice."},
        {{false, PlannerSource::builtIn, false, false, true, true},
            "Only notes go to AI. The video stays on this computer. Narration uses ElevenLabs credits."},
        {{false, PlannerSource::builtIn, false, false, false, true},
            "Only notes go to AI. The video stays on this computer. You’ll get captions and a script without audio."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReviewState::disclosure(c.facts), QString::fromUtf8(c.text));
    }
}

TEST(ReviewState, TheFooterShowsOneStateInItsOrder)
{
    using F = ReviewState::Footer;
    // The arguments stand in order of precedence. These calls switch off one more leading flag at
    // a time and leave the later ones on, so each result shows what wins over the rest.
    EXPECT_EQ(ReviewState::footer(true, true, true), F::transcribing);
    EXPECT_EQ(ReviewState::footer(false, true, true), F::speechChoice);
    EXPECT_EQ(ReviewState::footer(false, false, true), F::progress);
    EXPECT_EQ(ReviewState::footer(false, false, false), F::ready);

    struct Case {
        bool directing;
        std::optional<QString> label;
        std::optional<MusicOperation> music;
        VoiceState voice;
        const char* text;
    };
    const QUuid step = QUuid::createUuid();
    // Directing comes before music and music before voice, as the first and fourth rows set two at
    // once. The part index counts from zero, so 2 of 5 reads as part 3 of 5. A single part is
    // shown without a number, and a total of 0 means tightening. With nothing set, the text falls
    // back to writing the script.
    const Case cases[] = {
        {true, QStringLiteral("Directing scene 2 of 4"), MusicOperation::composing, {}, "Directing scene 2 of 4"},
        {true, std::nullopt, std::nullopt, {}, "Directing scenes…"},
        {false, std::nullopt, MusicOperation::importing, {}, "Importing audio…"},
        {false, std::nullopt, MusicOperation::composing, VoiceState::generating(step, 0, 1), "Composing music…"},
        {false, std::nullopt, std::nullopt, VoiceState::generating(step, 0, 1), "Recording narration…"},
        {false, std::nullopt, std::nullopt, VoiceState::generating(step, 0, 0), "Tightening…"},
        {false, std::nullopt, std::nullopt, VoiceState::generating(step, 2, 5), "Recording part 3 of 5"},
        {false, std::nullopt, std::nullopt, {}, "Writing your script…"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReviewState::progressText(c.directing, c.label, c.music, c.voice), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(
        ReviewState::transcriptionText({TranscriptionChoice::Scribe{}}), QStringLiteral("Transcribing with Scribe…"));
    // The device's language doesn't appear in the text.
    EXPECT_EQ(ReviewState::transcriptionText({TranscriptionChoice::Device{QStringLiteral("en_US")}}),
        QStringLiteral("Transcribing on this computer…"));
    EXPECT_EQ(ReviewState::languageText(VideoLanguage::match), QStringLiteral("Match notes"));
}
