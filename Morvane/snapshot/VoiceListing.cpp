#include "snapshot/VoiceListing.h"

#include "editor/VudovaModel.h"
#include "snapshot/Command.h"
#include "snapshot/ReportText.h"

namespace kestrava {

void printVoice(const Command& command)
{
    const VudovaModel& model = command.model();
    const DemoScript& script = model.script();
    const std::vector<double> starts = script.startTimes();
    const std::set<QUuid> conflicts = model.voiceConflicts();
    for (std::size_t i = 0; i < script.steps.size(); ++i) {
        const DemoStep& step = script.steps[i];
        if (!step.narration)
            continue;
        const auto clip = model.voice().find(step.id);
        if (clip == model.voice().end()) {
            command.print(QStringLiteral("  ") + report::clock(starts[i]) + QStringLiteral("s not generated | ")
                + *step.narration);
            continue;
        }
        QStringList words;
        for (const VoiceWord& word : clip->second.words)
            words.append(word.text + u'@' + report::clock(word.start));
        command.print(QStringLiteral("  ") + report::clock(starts[i] + clip->second.offset) + QStringLiteral("s +")
            + report::clock(clip->second.duration) + u's'
            + (model.voiceIsStale(step) ? QStringLiteral(" stale") : QString())
            + (conflicts.contains(step.id) ? QStringLiteral(" conflict") : QString()) + QStringLiteral(" | ")
            + words.join(u' '));
    }
}

} // namespace kestrava
