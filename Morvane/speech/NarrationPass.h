#pragma once

#include "model/DemoScript.h"
#include "model/VoiceClip.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUuid>

#include <set>
#include <stop_token>
#include <vector>

namespace kestrava {

// Speaks runs of consecutive scene narrations in one request and cuts the speech back into
// one clip per scene at quiet points near the line boundaries.
struct NarrationPass {
    struct Line {
        QUuid id; // the step's id
        QString text; // its narration as stored

        bool operator==(const Line&) const = default;
    };

    struct Paragraph {
        std::vector<Line> lines;
        QString before; // at most 700 characters of the narration before it
        QString after; // at most 700 characters after it

        // What is spoken: the lines joined with single spaces.
        QString text() const;

        bool operator==(const Paragraph&) const = default;
    };

    static constexpr std::size_t maxLines = 40;
    static constexpr qsizetype characterBudget = 2400;
    static constexpr qsizetype contextLimit = 700;

    // The narrations of the steps in `ids`, grouped into paragraphs in script order.
    static std::vector<Paragraph> paragraphs(const DemoScript& script, const std::set<QUuid>& ids);

    // One new clip per line, cut from the paragraph's clip, trimmed (`lead` and `tail`
    // seconds kept around the speech) and with long pauses shortened. Each owns a new
    // scratch file. Throws VoiceError::unreadableAudio, MediaError or Cancelled.
    static QCoro::Task<std::vector<VoiceClip>> split(
        VoiceClip clip, std::vector<Line> lines, double lead, double tail, std::stop_token token);

    // Every clip trimmed and its long pauses shortened on its own, in input order.
    static QCoro::Task<std::vector<VoiceClip>> tighten(std::vector<VoiceClip> clips, std::stop_token token);

    // split() on the calling thread.
    static std::vector<VoiceClip> splitNow(
        const VoiceClip& clip, const std::vector<Line>& lines, double lead, double tail, const std::stop_token& token);
};

} // namespace kestrava
