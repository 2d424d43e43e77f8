/*
 * Checks the sentences, labels and film choices that the new-video form derives from plain values.
 * Each test builds a small set of facts or a project setup, hands it to a static CreatorText
 * function and compares the returned text or struct. The helpers in the unnamed namespace wrap one
 * another, so a case states just what differs from the default facts. No window, model or network
 * is involved and nothing is shared between tests, so they can run in any order.
 */
#include "panels/newvideo/CreatorText.h"

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

// Sets the planner source and the hint; the other facts keep their defaults, under which the
// hosted source counts as signed in and no voice is promised.
CreatorText::Facts ai(PlannerSource source)
{
    CreatorText::Facts facts;
    facts.source = source;
    // The built-in cases get this hint back word for word, so a change here must be repeated in
    // their expected sentences.
    facts.creationHint = QStringLiteral("Built-in uses page headings on this Mac.");
    return facts;
}

// Works on its own copy, so it can wrap ai() or empty facts without touching the caller's. It
// leaves autoVoice alone: a usable voice is not yet a video with narration.
CreatorText::Facts speaking(CreatorText::Facts facts)
{
    facts.hasVoiceKey = true;
    facts.voiceID = QStringLiteral("v1");
    facts.voiceModel = QStringLiteral("eleven_multilingual_v2");
    return facts;
}

} // namespace

// The sentence has two parts: who receives the page text, then either the ElevenLabs credits in
// use or, for an AI planner with neither voice nor music, the captions. The built-in planner
// starts with the hint and adds no caption part.
TEST(CreatorText, DisclosureSaysWhatLeavesTheComputer)
{
    FilmChoice frames;
    frames.frameProvider = PlannerSource::openAI;
    // Same consent with the film switched off. Together with the row for another provider it shows
    // that frames are mentioned only if the film is enabled and its frame provider is also the
    // planner source.
    FilmChoice framesOff = frames;
    framesOff.disabled = true;
    CreatorText::Facts voiceOn = speaking(ai(PlannerSource::openAI));
    voiceOn.autoVoice = true;
    // Keeps autoVoice on while the key is gone. With music on, the sentence must then name music
    // alone, because narration cannot run without the key.
    CreatorText::Facts keyless = voiceOn;
    keyless.hasVoiceKey = false;
    CreatorText::Facts signedOut = ai(PlannerSource::kestrava);
    // A hosted planner that needs a sign-in falls back to the built-in wording, even when frames
    // were allowed.
    signedOut.needsSignIn = true;

    const struct {
        const char* name;
        CreatorText::Facts facts;
        FilmChoice film;
        bool music;
        const char* sentence;
    } cases[] = {
        {"openAI plain", ai(PlannerSource::openAI), {}, false,
            "Sends selected page text to OpenAI. Includes editable captions."},
        {"voice and music", voiceOn, {}, true,
            "Sends selected page text to OpenAI. Voice and music use ElevenLabs credits."},
        {"voice only", voiceOn, {}, false, "Sends selected page text to OpenAI. Narration uses ElevenLabs credits."},
        {"switch on without a key", keyless, {}, true,
            "Sends selected page text to OpenAI. Music uses ElevenLabs credits."},
        {"frames allowed", ai(PlannerSource::openAI), frames, false,
            "Sends page text and 3 uncropped frames per scene to OpenAI. Includes editable captions."},
        {"frames for another provider", ai(PlannerSource::api), frames, false,
            "Sends selected page text to Claude. Includes editable captions."},
        {"templates off", ai(PlannerSource::openAI), framesOff, false,
            "Sends selected page text to OpenAI. Includes editable captions."},
        {"hosted", ai(PlannerSource::kestrava), {}, false,
            "Sends selected page text to Kestrava via OpenRouter. Includes editable captions."},
        {"built-in", ai(PlannerSource::builtIn), {}, false, "Built-in uses page headings on this Mac."},
        {"built-in with music", ai(PlannerSource::builtIn), {}, true,
            "Built-in uses page headings on this Mac. Music uses ElevenLabs credits."},
        {"hosted, signed out", signedOut, frames, false, "Built-in uses page headings on this Mac."},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        // Comparing a std::string with a C string compares the characters, and a mismatch prints
        // as readable text.
        EXPECT_EQ(CreatorText::disclosure(item.facts, item.film, item.music).toStdString(), item.sentence);
    }
}

// The checks come in order: no key asks to connect, a key without a model asks to choose a voice,
// and only then is the voice id looked up in the list.
TEST(CreatorText, TheVoiceButtonNamesWhatIsMissingOrTheVoice)
{
    // The button shows the short name before the description. " Rachel - calm narrator" gives
    // Rachel, "--Adam-deep" skips the leading hyphens and gives Adam, and "---" leaves nothing, so
    // the service name takes its place.
    const std::vector<Voice> voices{{QStringLiteral("v1"), QStringLiteral(" Rachel - calm narrator"), {}, {}, {}},
        {QStringLiteral("v2"), QStringLiteral("--Adam-deep"), {}, {}, {}},
        {QStringLiteral("v3"), QStringLiteral("---"), {}, {}, {}}};
    CreatorText::Facts keyless;
    CreatorText::Facts noModel = speaking({});
    noModel.voiceModel.clear();
    // Facts that are complete except for the id under test. "gone" matches no entry in the list
    // and must end in the same fallback as a voice without a usable name.
    const auto voice = [](const char* id) {
        CreatorText::Facts facts = speaking({});
        facts.voiceID = QString::fromUtf8(id);
        return facts;
    };
    const struct {
        CreatorText::Facts facts;
        const char* text;
    } cases[] = {
        {keyless, "Connect ElevenLabs"},
        {noModel, "Choose voice"},
        {voice("v1"), "Rachel"},
        {voice("v2"), "Adam"},
        {voice("v3"), "ElevenLabs"},
        {voice("gone"), "ElevenLabs"},
    };
    for (const auto& item : cases)
        EXPECT_EQ(CreatorText::speaker(item.facts, voices).toStdString(), item.text);
}

// A signed-out hosted planner counts as local, both in the label and in aiMode, so the two must
// change together.
TEST(CreatorText, TheDirectorRowNamesTheProviderAndTheHostedModel)
{
    CreatorText::Facts signedOut = ai(PlannerSource::kestrava);
    signedOut.needsSignIn = true;
    EXPECT_EQ(CreatorText::providerText(signedOut), QStringLiteral("Local"));
    EXPECT_FALSE(CreatorText::aiMode(signedOut));
    EXPECT_EQ(CreatorText::providerText(ai(PlannerSource::api)), QStringLiteral("Claude"));
    EXPECT_EQ(CreatorText::providerText(ai(PlannerSource::builtIn)), QStringLiteral("Built-in"));
    EXPECT_TRUE(CreatorText::aiMode(ai(PlannerSource::kestrava)));

    const std::vector<AIModel> offered{{QStringLiteral("fast"), QStringLiteral("Fast draft")}};
    EXPECT_EQ(CreatorText::hostedModelName(QStringLiteral("fast"), offered), QStringLiteral("Fast draft"));
    // An id that the account does not offer gets a neutral label instead of showing the raw id.
    EXPECT_EQ(CreatorText::hostedModelName(QStringLiteral("unknown"), offered), QStringLiteral("Auto"));
    const std::vector<AIModel> presets = plannerPresets(PlannerSource::kestrava);
    // Must stop the test here, since front() on an empty vector is undefined.
    ASSERT_FALSE(presets.empty());
    EXPECT_EQ(CreatorText::hostedModelName(presets.front().id, std::nullopt), presets.front().name)
        << "without account details the hosted presets name the model";
}

// The goal follows the intent, while a template from an earlier choice is dropped: impact goes in
// and no template comes out.
TEST(CreatorText, FilmChoicesFollowTheIntentAndTheRecordButton)
{
    FilmChoice previous;
    previous.filmTemplate = FilmTemplate::impact;
    previous.frameProvider = PlannerSource::gemini;
    const FilmChoice tour = CreatorText::filmFor(VideoIntent::tour, previous);
    EXPECT_EQ(tour.goal, FilmGoal::walkthrough);
    EXPECT_FALSE(tour.filmTemplate);
    EXPECT_EQ(tour.frameProvider, PlannerSource::gemini) << "the consent stays with the form";
    EXPECT_EQ(CreatorText::filmFor(VideoIntent::shortVideo, previous).goal, FilmGoal::hype);

    ProjectSetup setup = CreatorText::freshSetup();
    setup.film = previous;
    FilmChoice walk = CreatorText::walkthroughFilm(setup);
    EXPECT_EQ(walk.goal, FilmGoal::walkthrough);
    EXPECT_FALSE(walk.filmTemplate) << "a template nobody picked does not go along";
    // The same setup gives a different film once choseFilm is set: the impact template and the
    // hype goal now come through, where the plain walkthrough stood before. The frame provider is
    // removed in this case too.
    setup.choseFilm = true;
    walk = CreatorText::walkthroughFilm(setup);
    EXPECT_EQ(walk.filmTemplate, FilmTemplate::impact);
    EXPECT_EQ(walk.goal, FilmGoal::hype);
    EXPECT_FALSE(walk.frameProvider) << "consent never goes into a walkthrough";
}

// Pins the starting values that the form relies on: nothing typed, nothing switched on and a film
// equal to a default-built one. The sample setup differs in its source but shares the backdrop.
TEST(CreatorText, BothHostsStartFromTheSameFreshSetup)
{
    const ProjectSetup fresh = CreatorText::freshSetup();
    EXPECT_EQ(fresh.source, ProjectSetup::Source::website);
    EXPECT_EQ(fresh.aspect, AspectRatio::landscape);
    EXPECT_EQ(fresh.backdrop, BackdropPreset::cobalt);
    EXPECT_TRUE(fresh.address.isEmpty() && fresh.scenario.isEmpty());
    EXPECT_FALSE(fresh.automatic || fresh.music || fresh.choseFilm);
    EXPECT_EQ(fresh.film, FilmChoice{});
    EXPECT_EQ(CreatorText::sampleSetup().source, ProjectSetup::Source::sample);
    EXPECT_EQ(CreatorText::sampleSetup().backdrop, BackdropPreset::cobalt);
}
