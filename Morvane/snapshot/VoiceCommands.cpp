// Commands that load, preview and choose voices, write and speak narration and report the voice-over.

#include "editor/VudovaModel.h"
#include "panels/voice/VoiceAudition.h"
#include "snapshot/CommandTable.h"
#include "snapshot/ReportText.h"
#include "snapshot/VoiceListing.h"

#include <algorithm>

namespace kestrava {

namespace {

using Task = QCoro::Task<void>;

const QString premade = QStringLiteral("premade");
const QString bella = QStringLiteral("sxx2Y0PsCvTSFNV4c0Dj");

// Only an exact category match counts as stock; a voice with any other category is counted as
// custom.
bool stock(const Voice& voice)
{
    return voice.category == premade;
}

// Gives the total, the voices that are not stock and the number of models: 10 voices of which 7
// are stock begin with "10, custom 3".
QString counts(const VudovaModel& model)
{
    const Voices& voices = model.voices();
    const auto custom = std::count_if(voices.begin(), voices.end(), [](const Voice& v) { return !stock(v); });
    return QString::number(voices.size()) + QStringLiteral(", custom ") + QString::number(custom)
        + QStringLiteral(", models ") + QString::number(model.voiceModels().size());
}

// Loads the voice list as the model's voice list task and waits until it has ended.
Task loadVoices(Command& c)
{
    VudovaModel& model = c.model();
    model.reloadVoices();
    co_await c.waitWhile([&model] { return model.voiceListState().kind == VoiceListState::Kind::loading; });
}

// Toggles the voice settings, so every second call closes them, and prints the counts either way.
// It does not ask for a reload itself; it only waits if the list is loading once the pause is
// over.
Task voices(Command& c)
{
    VudovaModel& model = c.model();
    model.setShowVoiceSettings(!model.showVoiceSettings());
    co_await c.pause(0.35);
    co_await c.waitWhile([&model] { return model.voiceListState().kind == VoiceListState::Kind::loading; });
    c.print(QStringLiteral("voices: ") + counts(model));
}

// Reloads the list, prints how many voices have a preview, then tries the first stock voice that
// has one. The count covers custom voices too, so it can be above zero while no preview is played
// and the second line is missing.
Task audition(Command& c)
{
    VudovaModel& model = c.model();
    co_await loadVoices(c);
    // Read after the reload has ended, so the counts and the search see the list as it is then.
    const Voices& voices = model.voices();
    const auto previewable
        = std::count_if(voices.begin(), voices.end(), [](const Voice& v) { return v.preview.has_value(); });
    c.print(
        QStringLiteral("Previewable ") + QString::number(previewable) + QStringLiteral(", voices ") + counts(model));
    const auto first
        = std::find_if(voices.begin(), voices.end(), [](const Voice& v) { return v.preview.has_value() && stock(v); });
    if (first == voices.end())
        co_return;
    // The player lives in the coroutine's frame and so outlasts the waits below, which the
    // lambda's reference to it depends on.
    VoiceAudition player;
    player.toggle(*first);
    co_await c.waitWhile([&player] { return player.buffering(); });
    co_await c.pause(0.25);
    // An end to buffering can also mean failure, so ready needs both no failure and a voice that
    // is still current.
    const bool ready = !player.failed() && player.current();
    c.print(QStringLiteral("Voice preview ") + (ready ? QStringLiteral("ready") : QStringLiteral("unavailable")));
    player.stop();
}

// Chooses a voice in falling order of preference: for bella the fixed id, then a stock voice whose
// name starts with Rachel, then the first stock voice. If the fixed id is not in the list, bella
// goes on to the stock choices like any other argument. With no stock voice either, the model
// keeps its voice and nothing is printed.
Task stockVoice(Command& c)
{
    VudovaModel& model = c.model();
    co_await loadVoices(c);
    const Voices& voices = model.voices();
    if (c.argument() == QLatin1String("bella")) {
        const auto fixed = std::find_if(voices.begin(), voices.end(), [](const Voice& v) { return v.id == bella; });
        if (fixed != voices.end()) {
            model.setVoiceID(fixed->id);
            c.print(QStringLiteral("Voice: vudova speaker"));
            co_return;
        }
    }
    auto chosen = std::find_if(voices.begin(), voices.end(),
        [](const Voice& v) { return stock(v) && v.name.startsWith(QLatin1String("Rachel"), Qt::CaseSensitive); });
    if (chosen == voices.end())
        chosen = std::find_if(voices.begin(), voices.end(), stock);
    if (chosen == voices.end())
        co_return;
    model.setVoiceID(chosen->id);
    c.print(QStringLiteral("Voice: premade selected"));
}

// Needs an existing scene and changes nothing without one. It sets the text and prints how many
// steps are pending, but does not start generating speech; voice does that.
Task say(Command& c)
{
    if (!c.scene()) {
        c.print(QStringLiteral("say: no such step"));
        co_return;
    }
    VudovaModel& model = c.model();
    // A command without a second part sets an empty narration, replacing the scene's earlier text.
    model.setNarration(c.scene()->id, c.parts().size() > 1 ? c.parts()[1] : QString());
    c.print(QStringLiteral("say: ") + QString::number(model.pendingVoiceSteps().size()) + QStringLiteral(" pending"));
    printVoice(c);
}

// Starts the voice-over, waits until generation is over and then prints the result. A failure is
// not handled apart: it appears in the printed state as failed with its message, and the listing
// still follows.
Task voice(Command& c)
{
    VudovaModel& model = c.model();
    // No scene passes an empty id, which asks for the voice-over of all scenes.
    model.generateVoice(c.scene() ? std::optional(c.scene()->id) : std::nullopt, false, std::nullopt, false);
    co_await c.waitWhile([&model] { return model.isGeneratingVoice(); });
    c.print(QStringLiteral("voice: ") + report::state(model.voiceState()) + QStringLiteral(", ")
        + QString::number(model.voice().size()) + QStringLiteral(" clips, ")
        + QString::number(model.voiceConflicts().size()) + QStringLiteral(" conflicts"));
    printVoice(c);
}

// Prints the same listing that say and voice end with, without changing or awaiting anything.
Task voicing(Command& c)
{
    printVoice(c);
    co_return;
}

} // namespace

// Registers each word with its argument form, its help text and its handler. loadVoices has no
// word of its own; it is a step of audition and stockvoice.
void addVoiceCommands(CommandTable& table)
{
    table.add(120, {{"voices", "", "open or close the voice settings and print the voices"}}, voices);
    table.add(121, {{"audition", "", "preview a stock voice and print whether it plays"}}, audition);
    table.add(122, {{"stockvoice", "bella|OTHER", "choose the fixed speaker, or a stock voice"}}, stockVoice);
    table.add(123, {{"say", "SCENE TEXT", "set scene SCENE's narration and print the voice listing"}}, say);
    table.add(124, {{"voice", "[SCENE]", "make the voice-over of scene SCENE (all without one) and print it"}}, voice);
    table.add(125, {{"voicing", "", "print the voice listing"}}, voicing);
}

} // namespace kestrava
