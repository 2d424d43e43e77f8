/*
 * Turns a take into something playable and carries it along when the script changes. The slices
 * decide which part of the source movie each scene shows; when there are none, they are derived
 * from the script's step times. A recut pairs new steps with old ones by id, then rebuilds slices,
 * pointer samples and transcript corrections from those pairs, leaving the original recording
 * untouched. Slices are matched to steps by position, so both lists have to stay in the same
 * order.
 */
#include "model/Recording.h"

#include "base/Worker.h"
#include "model/ExportError.h"
#include "platform/media/MediaInfo.h"

#include <algorithm>

namespace kestrava {

namespace {

const QString pastTheEnd = QStringLiteral("A scene points past the end of the source recording.");

// The source step of each new step: the old step named by `duplicates`, else the first with the same id.
std::optional<std::size_t> sourceIndex(const DemoScript& old, const QUuid& id, const std::map<QUuid, QUuid>& duplicates)
{
    const auto copied = duplicates.find(id);
    // A duplicated step has a new id that the old script does not know, so it is looked up under
    // the id it was copied from.
    const QUuid wanted = copied != duplicates.end() ? copied->second : id;
    for (std::size_t i = 0; i < old.steps.size(); ++i)
        if (old.steps[i].id == wanted)
            return i;
    return std::nullopt;
}

} // namespace

std::vector<SourceRange> Recording::impliedSlices(const DemoScript& script)
{
    const std::vector<double> starts = script.startTimes();
    std::vector<SourceRange> slices;
    slices.reserve(script.steps.size());
    for (std::size_t i = 0; i < script.steps.size(); ++i)
        slices.push_back({starts[i], script.steps[i].duration, script.steps[i].duration, std::nullopt});
    return slices;
}

MediaAsset Recording::pictureAsset() const
{
    const QString source = rawURL.toLocalFile();
    if (slices.empty() && !microphone)
        return MediaFile{source};
    const MediaInfo info = probeMedia(source);
    if (!info.video)
        throw ExportError::noVideoTrack();
    // The track may start later than zero, so its end is start plus duration, in the same source
    // time as the slices.
    const double trackEnd = info.video->start + info.video->duration;
    const MediaTime trackEndTime = MediaTime::fromSeconds(trackEnd, MediaTime::pictureScale);

    // With a microphone take but no slices, one range over the whole duration stands in, so the
    // composition is built the same way.
    const std::vector<SourceRange> ranges
        = slices.empty() ? std::vector<SourceRange>{{0, duration, duration, std::nullopt}} : slices;
    MediaComposition composition;
    composition.video.path = source;
    MediaTime cursor{0, MediaTime::pictureScale};
    double sum = 0;
    for (const SourceRange& range : ranges) {
        for (const SourceRange& piece : range.pieces()) {
            if (!piece.isValid())
                throw ExportError::encoder(pastTheEnd);
            const MediaTime start = MediaTime::fromSeconds(piece.start, MediaTime::pictureScale);
            const MediaTime length = MediaTime::fromSeconds(piece.length, MediaTime::pictureScale);
            const MediaTime end{start.value + length.value, MediaTime::pictureScale};
            // An overrun of up to 0.01 s is accepted here and cut off below; anything longer is an
            // error.
            if (end.seconds() > trackEnd + 0.01)
                throw ExportError::encoder(pastTheEnd);
            // Destination ends come from the running sum, so rounding never accumulates.
            sum += piece.duration;
            const MediaTime destinationEnd = MediaTime::fromSeconds(sum, MediaTime::pictureScale);
            // At 600 ticks a second, a piece from 9 s lasting 1.005 s ends at tick 6003. If the
            // track ends at 6000, 600 ticks are kept instead of 603, while the destination keeps
            // its full length.
            const int64_t kept = std::min(end.value, trackEndTime.value) - start.value;
            if (kept > 0 && destinationEnd.value > cursor.value)
                composition.video.segments.push_back({{start, {kept, MediaTime::pictureScale}},
                    {cursor, {destinationEnd.value - cursor.value, MediaTime::pictureScale}}});
            // The cursor advances even when no segment was added, so later pieces keep their place
            // on the timeline.
            cursor = destinationEnd;
        }
    }
    return composition;
}

QCoro::Task<MediaAsset> Recording::asset() const
{
    // The lambda owns a copy, so the worker does not depend on this object staying alive. The copy
    // also shares ownership of a scratch movie, which keeps the file from being deleted meanwhile.
    auto work = [recording = *this](std::stop_token) { return recording.pictureAsset(); };
    co_return co_await onWorker({}, std::move(work));
}

bool Recording::usesMedia(const Recording& other) const
{
    if (rawURL != other.rawURL || duration != other.duration || slices != other.slices)
        return false;
    if (microphone.has_value() != other.microphone.has_value())
        return false;
    // Transcript corrections are left out, as are pointer samples and viewport above, because they
    // change neither the movie nor the sound.
    return !microphone || (microphone->url == other.microphone->url && microphone->offset == other.microphone->offset);
}

std::optional<SourceRange> Recording::sceneRange(int index, const DemoScript& script) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= script.steps.size())
        return std::nullopt;
    if (static_cast<std::size_t>(index) < slices.size())
        return slices[static_cast<std::size_t>(index)];
    const double start = script.startTimes()[static_cast<std::size_t>(index)];
    const double length = script.steps[static_cast<std::size_t>(index)].duration;
    return SourceRange{start, length, length, std::nullopt};
}

std::optional<Recording> Recording::recut(
    const DemoScript& from, const DemoScript& to, const std::map<QUuid, QUuid>& duplicates) const
{
    // Stored slices belong to the steps of the old script by index, so differing counts would pair
    // a step with the wrong source.
    if (to.steps.empty() || (!slices.empty() && slices.size() != from.steps.size()))
        return std::nullopt;
    const std::vector<double> oldStarts = from.startTimes();
    const std::vector<double> newStarts = to.startTimes();
    std::vector<SourceRange> newSlices;
    std::vector<InteractionEvent> newEvents;
    std::vector<std::size_t> sources;
    for (std::size_t k = 0; k < to.steps.size(); ++k) {
        const std::optional<std::size_t> i = sourceIndex(from, to.steps[k].id, duplicates);
        if (!i)
            return std::nullopt;
        const double e = from.steps[*i].duration;
        const double f = to.steps[k].duration;
        // Written as negations so that NaN is refused too; the old duration is a divisor further
        // down.
        if (!(e > 0) || !(f > 0))
            return std::nullopt;
        const double g = oldStarts[*i];
        SourceRange slice = slices.empty() ? SourceRange{g, e, e, std::nullopt} : slices[*i];
        // Only the playing time changes, not the source stretch: 4 s of source given 2 s of
        // timeline plays twice as fast.
        slice.duration = f;
        if (!slice.isValid())
            return std::nullopt;
        newSlices.push_back(std::move(slice));
        sources.push_back(*i);

        // Pointer continuity: the scene opens where the pointer was before its old start.
        const auto before = std::find_if(
            events.rbegin(), events.rend(), [g](const InteractionEvent& event) { return event.timestamp < g; });
        const bool atStart = std::any_of(
            events.begin(), events.end(), [g](const InteractionEvent& event) { return event.timestamp == g; });
        if (before != events.rend() && !atStart)
            newEvents.push_back({newStarts[k], before->cursorPoint, false, std::nullopt});
        for (const InteractionEvent& event : events) {
            // The end is excluded, so a sample exactly on a scene boundary goes to the later scene
            // and is not carried twice.
            if (event.timestamp >= g && event.timestamp < g + e) {
                InteractionEvent moved = event;
                // Samples stretch with the scene. With an old start of 4, old duration 2, new
                // duration 3 and new start 10, a sample at 5 lands at 10 + 3 * 1 / 2 = 11.5.
                moved.timestamp = newStarts[k] + f * (event.timestamp - g) / e;
                newEvents.push_back(std::move(moved));
            }
        }
    }
    Recording result = *this;
    result.slices = std::move(newSlices);
    result.events = std::move(newEvents);
    result.duration = to.totalDuration();
    // Corrections are keyed by step id, so they are rewritten for the new ids: copies each get the
    // text of their source step, and entries of removed steps disappear.
    if (result.microphone && !result.microphone->corrections.empty()) {
        std::map<QUuid, QString> corrections;
        for (std::size_t k = 0; k < to.steps.size(); ++k) {
            const auto found = microphone->corrections.find(from.steps[sources[k]].id);
            if (found != microphone->corrections.end())
                corrections[to.steps[k].id] = found->second;
        }
        result.microphone->corrections = std::move(corrections);
    }
    return result;
}

} // namespace kestrava
