/*
 * Checks the pure presentation code of the voice panel: list rows, descriptions, preview buttons,
 * panel and control states, and the line shown after saving a key. Inputs are plain values and
 * results are compared directly, with no widgets, network or event loop. The two state tests share
 * a pattern: a base input is made anew for each row, one function changes it, and another inspects
 * the result of the of call. The small voice catalogue is shared by the list and panel tests, so
 * its order, names and categories are part of many expected values.
 */
#include "panels/voice/VoiceControlsState.h"
#include "panels/voice/VoicePanelState.h"
#include "panels/voice/VoiceRows.h"
#include "shell/kit/KeyResult.h"

#include <gtest/gtest.h>

using namespace kestrava;

namespace {

// The detail is the accent text in these tests. Without a sample the preview stays empty, which is
// how a voice with nothing to listen to is represented.
Voice voice(const QString& id, const QString& name, const QString& category, std::optional<QString> detail = {},
    bool sample = true)
{
    Voice made{id, name, category, std::move(detail), std::nullopt};
    if (sample)
        made.preview = QUrl(QStringLiteral("https://storage.googleapis.com/sample/") + id + QStringLiteral(".mp3"));
    return made;
}

// Tests index into this list and expect its order inside each group. The two blanks in "Mira
// Clone" are needed by the blank filter rows, and Rachel is the one voice with neither detail nor
// preview.
const std::vector<Voice> catalogue{
    voice("aria", "Aria", "premade", "american"),
    voice("mine", "Mira  Clone", "cloned"),
    voice("rachel", "Rachel", "premade", std::nullopt, false),
    voice("studio", "Studio Voice", "professional voice"),
};

// Headings by their text, voices by their id.
QStringList shown(const std::vector<VoiceRow>& rows)
{
    QStringList texts;
    // Every row that is not a voice gets the "# " prefix, so the message for an empty result shows
    // up in the same form as a heading.
    for (const VoiceRow& row : rows)
        texts.append(row.kind == VoiceRow::Kind::voice ? row.voice.id : QStringLiteral("# ") + row.text);
    return texts;
}

} // namespace

TEST(VoiceRowsTest, FilterAndGroups)
{
    // Matching ignores case and looks at the category as well as the name: "premade" appears in no
    // name but finds Aria and Rachel. A group without matches loses its heading too. Premade
    // voices go under the ElevenLabs heading, the cloned and professional ones under the user's
    // own.
    const struct {
        QString filter;
        QStringList rows;
    } cases[] = {
        {"", {"# Your voices", "mine", "studio", "# ElevenLabs voices", "aria", "rachel"}},
        {"premade", {"# ElevenLabs voices", "aria", "rachel"}},
        {"rACH", {"# ElevenLabs voices", "rachel"}},
        {"VOICE", {"# Your voices", "studio"}},
        {"clon", {"# Your voices", "mine"}},
        // Used as typed: blanks count, and two blanks match only a name that has two.
        {"  ", {"# Your voices", "mine"}},
        {" ", {"# Your voices", "mine", "studio"}},
        {"zzz", {"# No matching voices. Try another name."}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(VoiceRows::of(catalogue, c.filter)), c.rows) << c.filter.toStdString();
    // An empty catalogue gives the same single row as a filter that matches nothing.
    EXPECT_EQ(shown(VoiceRows::of({}, {})), QStringList{"# No matching voices. Try another name."});
    EXPECT_EQ(VoiceRows::placeholder(catalogue.size()), QStringLiteral("Search 4 voices"));
}

TEST(VoiceRowsTest, DescriptionsAndPreviewButtons)
{
    // A premade voice is described by its accent, or by an empty text when it has none.
    EXPECT_EQ(VoiceRows::description(catalogue[0]), QStringLiteral("american"));
    EXPECT_EQ(VoiceRows::description(catalogue[2]), QString()) << "a premade voice without an accent";
    // Other voices show their category, with each word capitalised.
    EXPECT_EQ(VoiceRows::description(catalogue[3]), QStringLiteral("Professional Voice"));
    // Words are split at blanks only and the rest of each word is lowered: "hIGH_quality mix"
    // becomes "High_quality Mix", with the letter after the underscore left small.
    EXPECT_EQ(
        VoiceRows::description(voice("x", "X", "hIGH_quality mix", "british")), QStringLiteral("High_quality Mix"))
        << "the category, never the accent";

    // The missing preview is decided before the playing flag: Rachel is marked as playing and
    // still gets the waveform. Her help text explains the lack, while the accessible name keeps
    // the usual wording.
    const struct {
        Voice voice;
        bool playing;
        QString symbol, help, name;
    } cases[] = {
        {catalogue[2], true, "waveform", "No preview available", "Listen to Rachel"},
        {catalogue[0], true, "stop.fill", "Stop preview", "Stop preview"},
        {catalogue[0], false, "play.fill", "Listen to Aria", "Listen to Aria"},
    };
    for (const auto& c : cases) {
        const VoiceRows::Preview look = VoiceRows::preview(c.voice, c.playing);
        EXPECT_EQ(look.symbol, c.symbol);
        EXPECT_EQ(look.help, c.help);
        EXPECT_EQ(look.accessibleName, c.name);
    }
}

TEST(VoicePanelStateTest, FormsOfThePanel)
{
    using Speech = VoicePanelState::Speech;
    // The base is a panel ready for use: list loaded, key present, and a chosen voice and model
    // that both exist in their lists. Each row then breaks or adds only what it tests.
    const auto loaded = [] {
        VoicePanelState::Input in;
        in.list = VoiceListState::loaded();
        in.hasVoiceKey = true;
        in.voiceID = "aria";
        in.voiceModel = "m1";
        in.voices = catalogue;
        in.models = {AIModel{"m1", "Multilingual"}};
        return in;
    };
    struct Case {
        const char* name;
        std::function<void(VoicePanelState::Input&)> set;
        std::function<void(const VoicePanelState&)> check;
    };
    const Case cases[] = {
        {"setup form with a take",
            [](auto& in) {
                // Flags that would each change the normal panel are all set, to show that
                // setupOnly overrides them.
                in.setupOnly = true, in.hasTake = in.usingMic = in.stale = true, in.pending = 3, in.clips = 2;
            },
            [](const VoicePanelState& s) {
                // No microphone note, generate button or stale note appears despite the take, the
                // three pending lines and the stale flag. The list also gets its taller height,
                // 150 instead of the 98 in the next row.
                EXPECT_FALSE(s.microphoneNote);
                EXPECT_EQ(s.speech, Speech::plain);
                EXPECT_EQ(s.speechNote, "New narration flows across scenes. Voice generation uses ElevenLabs credits.");
                EXPECT_FALSE(s.generate);
                EXPECT_FALSE(s.staleNote);
                EXPECT_EQ(s.listHeight, 150);
            }},
        {"take that is not the narration", [](auto& in) { in.hasTake = true, in.clips = 1; },
            [](const VoicePanelState& s) {
                // The note depends on a take that exists but is not in use. One clip is enough for
                // the generated form of the speech section.
                EXPECT_TRUE(s.microphoneNote);
                EXPECT_EQ(s.listHeight, 98);
                EXPECT_EQ(s.speech, Speech::generated);
            }},
        {"microphone narrates", [](auto& in) { in.hasTake = in.usingMic = true; },
            [](const VoicePanelState& s) {
                // With usingMic set, the microphone form replaces the generated one, and the note
                // speaks of trimming instead of tightening.
                EXPECT_EQ(s.speech, Speech::microphone);
                EXPECT_EQ(s.speechNote,
                    "Trim mic and video pauses on this computer for free. AI narration uses ElevenLabs credits.");
            }},
        {"one clip is not enough to re-record", [](auto& in) { in.clips = 1; },
            [](const VoicePanelState& s) {
                // Re-recording starts at two clips; the next row has two and gets the button.
                EXPECT_EQ(
                    s.speechNote, "Tightening runs on this computer for free. New narration uses ElevenLabs credits.");
                EXPECT_FALSE(s.reRecord);
            }},
        {"re-record eligible without a voice", [](auto& in) { in.clips = 2, in.voiceID.clear(); },
            [](const VoicePanelState& s) {
                // Whether the button is offered and whether it works are separate: two clips offer
                // it, the cleared voice disables it.
                EXPECT_TRUE(s.reRecord);
                EXPECT_FALSE(s.reRecordEnabled);
                EXPECT_FALSE(s.selectedVoice);
            }},
        {"one line pending", [](auto& in) { in.pending = 1; },
            [](const VoicePanelState& s) {
                // The count is spelled out for a single line only. Two pending lines give the
                // general "Generate narration" in the next row.
                EXPECT_EQ(s.generate, "Generate 1 voice line");
                EXPECT_TRUE(s.generateEnabled);
                EXPECT_EQ(s.selectedVoice, QString::fromUtf8("Selected · Aria"));
            }},
        {"two pending, no model", [](auto& in) { in.pending = 2, in.voiceModel.clear(); },
            [](const VoicePanelState& s) {
                // The button stays visible but disabled without a model, and the model title turns
                // into a prompt.
                EXPECT_EQ(s.generate, "Generate narration");
                EXPECT_FALSE(s.generateEnabled);
                EXPECT_EQ(s.modelTitle, "Choose a model");
            }},
        {"pending while loading", [](auto& in) { in.pending = 2, in.list = VoiceListState::loading(); },
            [](const VoicePanelState& s) { EXPECT_FALSE(s.generate); }},
        {"locked", [](auto& in) { in.pending = 2, in.clips = 2, in.scriptLocked = true; },
            [](const VoicePanelState& s) {
                // A locked script stops generating and tightening while the panel as a whole stays
                // enabled. A running generation, in the next row, disables the whole panel.
                EXPECT_FALSE(s.generateEnabled);
                EXPECT_FALSE(s.tightenEnabled);
                EXPECT_TRUE(s.enabled);
            }},
        {"generating", [](auto& in) { in.generating = true; },
            [](const VoicePanelState& s) { EXPECT_FALSE(s.enabled); }},
        {"a stale line", [](auto& in) { in.stale = true; },
            [](const VoicePanelState& s) {
                // The title is the name looked up for the model id: "m1" gives "Multilingual".
                EXPECT_TRUE(s.staleNote);
                EXPECT_EQ(s.modelTitle, "Multilingual");
            }},
    };
    // Each row gets its own loaded input, so a cleared voice or model does not carry over to the
    // next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VoicePanelState::Input in = loaded();
        c.set(in);
        c.check(VoicePanelState::of(in));
    }
}

TEST(VoiceControlsStateTest, StatusAndButtons)
{
    using Status = VoiceControlsState::Status;
    struct Case {
        const char* name;
        std::function<void(VoiceControlsState::Input&)> set;
        std::function<void(const VoiceControlsState&)> check;
    };
    const Case cases[] = {
        {"two overlaps", [](auto& in) { in.conflicts = 2, in.pending = 1; },
            [](const VoiceControlsState& s) {
                // Overlaps take the status and offer fit, yet the pending line keeps its generate
                // button. That button drops its visible text here, while the label remains.
                EXPECT_EQ(s.status, Status::overlaps);
                EXPECT_EQ(s.statusText, "2 overlaps");
                EXPECT_TRUE(s.fit);
                EXPECT_TRUE(s.generate);
                EXPECT_FALSE(s.generateText);
                EXPECT_EQ(s.generateLabel, "Generate voice");
            }},
        {"one overlap", [](auto& in) { in.conflicts = 1, in.longPauses = true; },
            [](const VoiceControlsState& s) {
                // The singular has its own wording. An overlap also holds back tighten, although
                // longPauses is set.
                EXPECT_EQ(s.statusText, "1 overlap");
                EXPECT_FALSE(s.tighten);
            }},
        {"the microphone narrates", [](auto& in) { in.conflicts = 2, in.usingMic = in.hasTake = true, in.pending = 1; },
            [](const VoiceControlsState& s) {
                // A narrating microphone makes the two conflicts and the pending line irrelevant:
                // no status, no fit, no generate. The sound menu is offered in their place.
                EXPECT_EQ(s.status, Status::none);
                EXPECT_FALSE(s.fit);
                EXPECT_TRUE(s.soundMenu);
                EXPECT_FALSE(s.generate);
            }},
        {"part 1 of 3", [](auto& in) { in.voice = VoiceState::generating({}, 0, 3), in.pending = 2; },
            [](const VoiceControlsState& s) {
                // The index counts from zero, so 0 of 3 reads "Part 1 of 3". The totals 1 and 0 in
                // the next two rows have texts of their own: a single line shows no part number,
                // and zero lines stand for tightening.
                EXPECT_EQ(s.statusText, "Part 1 of 3");
                EXPECT_TRUE(s.stop);
                EXPECT_FALSE(s.generate);
                EXPECT_FALSE(s.settingsEnabled);
            }},
        {"one line", [](auto& in) { in.voice = VoiceState::generating({}, 0, 1); },
            [](const VoiceControlsState& s) { EXPECT_EQ(s.statusText, QString::fromUtf8("Recording narration…")); }},
        {"tightening", [](auto& in) { in.voice = VoiceState::generating({}, 0, 0); },
            [](const VoiceControlsState& s) { EXPECT_EQ(s.statusText, QString::fromUtf8("Tightening…")); }},
        {"failed", [](auto& in) { in.voice = VoiceState::failed("Quota exceeded"); },
            [](const VoiceControlsState& s) {
                // The status keeps a short fixed text and the cause travels separately in failure.
                // Settings are usable again, unlike during generation.
                EXPECT_EQ(s.status, Status::failed);
                EXPECT_EQ(s.statusText, "Voice failed");
                EXPECT_EQ(s.failure, "Quota exceeded");
                EXPECT_TRUE(s.settingsEnabled);
            }},
        {"all lines current", [](auto&) {},
            [](const VoiceControlsState& s) {
                // With nothing pending there is no generate button, and the settings button shows
                // the waveform. A pending line changes that symbol, as the last row shows.
                EXPECT_FALSE(s.generate);
                EXPECT_EQ(s.settingsSymbol, "waveform");
            }},
        {"long pauses", [](auto& in) { in.longPauses = true; },
            [](const VoiceControlsState& s) { EXPECT_TRUE(s.tighten); }},
        {"long pauses, review open", [](auto& in) { in.longPauses = in.reviewShown = true; },
            [](const VoiceControlsState& s) { EXPECT_FALSE(s.tighten); }},
        {"long pauses, revising", [](auto& in) { in.longPauses = in.revising = true; },
            [](const VoiceControlsState& s) { EXPECT_FALSE(s.tighten); }},
        {"long pauses, a line pending", [](auto& in) { in.longPauses = true, in.pending = 1; },
            [](const VoiceControlsState& s) {
                // Tighten waits until no line is pending. Together with the rows above, it needs
                // long pauses and no overlap, open review or revision. Without overlaps the
                // generate button has its text.
                EXPECT_FALSE(s.tighten);
                EXPECT_EQ(s.settingsSymbol, "slider.horizontal.3");
                EXPECT_TRUE(s.generateText);
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VoiceControlsState::Input in;
        // Set for every row because generateLabel is taken from it; the first row compares the
        // two.
        in.callToAction = "Generate voice";
        c.set(in);
        c.check(VoiceControlsState::of(in));
    }
}

TEST(KeyResultTest, TheLineAfterASave)
{
    // An absent saved value means there is no save to report, so there is no line either, whatever
    // the field holds. A failed save gives the same line for a key and for an empty field.
    const struct {
        std::optional<bool> saved;
        QString field;
        std::optional<QString> line;
    } cases[] = {
        {std::nullopt, "sk_1", std::nullopt},
        {true, "sk_1", "Saved to your keyring."},
        {true, "", "Key removed."},
        // Blanks are stored as no key at all.
        {true, "   ", "Key removed."},
        {true, " \n\t", "Key removed."},
        {false, "sk_1", "Could not save to the keyring."},
        {false, "", "Could not save to the keyring."},
    };
    for (const auto& c : cases) {
        const std::optional<KeyResult> result = KeyResult::of(c.saved, c.field);
        // Stops the test on a mismatch, so the expected line is known to exist when it is read
        // below.
        ASSERT_EQ(result.has_value(), c.line.has_value()) << c.field.toStdString();
        if (result) {
            EXPECT_EQ(result->text, *c.line);
        }
    }
}
