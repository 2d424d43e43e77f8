/*
 * Changes the list of scenes and brings what hangs on it into line. Moving, duplicating and
 * deleting record an undo state, copy the old script, edit the document and end in recut. That
 * compares the two scripts to carry over the recording, zoom regions, voice clips, pictures and
 * statuses. The undo state and the copy must both come before the edit. Adding a blank step goes
 * through scriptChanged instead.
 */
#include "editor/VudovaModel.h"

#include "model/MovingRegions.h"

#include <algorithm>
#include <set>

namespace kestrava {

namespace {

template <typename Map> void keepOnly(Map& entries, const std::set<QUuid>& ids)
{
    std::erase_if(entries, [&](const auto& entry) { return !ids.contains(entry.first); });
}

template <typename Map> void copyEntry(Map& entries, const QUuid& from, const QUuid& to)
{
    if (const auto found = entries.find(from); found != entries.end())
        entries[to] = found->second;
}

} // namespace

// The document must already hold the new script when this runs. `previous` is the script before
// the edit, and `duplicates` maps the id of a copy to the id it was made from.
void VudovaModel::recut(
    const DemoScript& previous, const std::optional<QUuid>& select, const std::map<QUuid, QUuid>& duplicates)
{
    const Batch batch(*this);
    pause();
    setRevisionNotice(std::nullopt);
    setEffectNotice(std::nullopt);
    setBeforeEffects({});

    std::set<QUuid> ids;
    for (const DemoStep& step : document_.script.steps)
        ids.insert(step.id);
    // The ids are collected first because removeClip erases from the map this loop walks.
    std::vector<QUuid> orphans;
    for (const auto& [id, clip] : document_.voice)
        if (!ids.contains(id))
            orphans.push_back(id);
    for (const QUuid& id : orphans)
        removeClip(id);

    const ZoomRegions moved = movingRegions(document_.script, document_.regions, previous, duplicates);
    const std::optional<Recording> recut
        = document_.recording ? document_.recording->recut(previous, document_.script, duplicates) : std::nullopt;
    // Without a recording, or with one that cannot be recut, the script counts as changed.
    if (!recut) {
        scriptChanged();
    } else {
        // A first cut, whether rendering or finished, shows the old scenes, so it is stopped and
        // dropped.
        run_.renderTask.cancel();
        setDraft(std::nullopt);
        setRenderingCut(false);
        setExportState(ExportState::idle());
        setRecording(*recut);
        StepStatuses statuses = document_.stepStatus;
        keepOnly(statuses, ids);
        setStepStatus(std::move(statuses));
        Thumbnails thumbnails = playback_.thumbnails;
        keepOnly(thumbnails, ids);
        setThumbnails(std::move(thumbnails));
        Filmstrips strips = playback_.strips;
        keepOnly(strips, ids);
        setStrips(std::move(strips));
        // The flag is true while pictures are short, as with 4 thumbnails for 5 steps.
        setUpPlayback(*recut, playback_.thumbnails.size() < document_.script.steps.size());
    }
    // Set after both branches, so the regions worked out above are what remains.
    setRegions(moved);
    // Without a selection the playhead stays put but within the new length: at 9 s in a video now
    // 7 s long, it goes to 7.
    if (select)
        selectStep(*select);
    else
        seek(std::min(playback_.playhead, duration()));
}

void VudovaModel::removeClip(const QUuid& id)
{
    const Batch batch(*this);
    unlinkPredecessor(id);
    if (document_.voice.contains(id))
        editVoice([&](VoiceClips& clips) { clips.erase(id); });
}

void VudovaModel::moveStep(QUuid id, int index)
{
    const Batch batch(*this);
    if (scriptLocked())
        return;
    const std::optional<std::size_t> from = stepIndex(id);
    const int count = int(document_.script.steps.size());
    if (!from || index == int(*from) || index < 0 || index >= count)
        return;
    remember(QStringLiteral("Move Scene"));
    const DemoScript previous = document_.script;
    DemoStep moved = previous.steps[*from];
    editScript([&](DemoScript& script) { script.steps.erase(script.steps.begin() + std::ptrdiff_t(*from)); });
    // The index counts positions after the removal: moving A from 0 to 2 in A B C D leaves B C D,
    // then gives B C A D.
    editScript([&](DemoScript& script) { script.steps.insert(script.steps.begin() + index, std::move(moved)); });
    recut(previous, id, {});
}

void VudovaModel::duplicateStep(QUuid id)
{
    const Batch batch(*this);
    if (scriptLocked())
        return;
    const std::optional<std::size_t> index = stepIndex(id);
    if (!index)
        return;
    remember(QStringLiteral("Duplicate Scene"));
    const DemoScript previous = document_.script;
    DemoStep copy = previous.steps[*index];
    // The copy and its effects need ids of their own, since lookups by id would otherwise find the
    // original.
    copy.id = QUuid::createUuid();
    for (StepEffect& effect : copy.effects)
        effect.id = QUuid::createUuid();
    // Kept apart because the copy is moved into the script next.
    const QUuid copyID = copy.id;
    editScript([&](DemoScript& script) {
        script.steps.insert(script.steps.begin() + std::ptrdiff_t(*index) + 1, std::move(copy));
    });
    // The clip is copied out before the map is edited, and its stepID is changed to match its new
    // key.
    if (const auto clip = document_.voice.find(id); clip != document_.voice.end()) {
        VoiceClip copied = clip->second;
        copied.stepID = copyID;
        editVoice([&](VoiceClips& clips) { clips[copyID] = std::move(copied); });
    }
    // The copy takes over the original's pictures and status before recut, which then counts them
    // as present and does not ask for new ones on its account.
    Thumbnails thumbnails = playback_.thumbnails;
    copyEntry(thumbnails, id, copyID);
    setThumbnails(std::move(thumbnails));
    Filmstrips strips = playback_.strips;
    copyEntry(strips, id, copyID);
    setStrips(std::move(strips));
    StepStatuses statuses = document_.stepStatus;
    copyEntry(statuses, id, copyID);
    setStepStatus(std::move(statuses));
    recut(previous, copyID, {{copyID, id}});
}

void VudovaModel::addStep()
{
    const Batch batch(*this);
    if (scriptLocked())
        return;
    // A captured script gets no blank step. The selected scene is duplicated instead, and without
    // a valid selection nothing happens.
    if (document_.script.capture) {
        if (panels_.selectedStepID && stepIndex(*panels_.selectedStepID))
            duplicateStep(*panels_.selectedStepID);
        return;
    }
    DemoStep step;
    step.action = StepAction::Wait{2.0};
    step.duration = 2.0;
    const QUuid id = step.id;
    remember(QStringLiteral("Add Step"));
    editScript([&](DemoScript& script) { script.steps.push_back(std::move(step)); });
    scriptChanged();
    selectStep(id);
}

void VudovaModel::deleteStep(const QUuid& id)
{
    const Batch batch(*this);
    if (scriptLocked())
        return;
    const std::optional<std::size_t> index = stepIndex(id);
    // A captured script keeps at least one scene; one without a capture can be emptied.
    if (!index || (document_.script.capture && document_.script.steps.size() < 2))
        return;
    remember(QStringLiteral("Delete Scene"));
    if (panels_.editingStepID == id)
        setEditingStepID(std::nullopt);
    const DemoScript previous = document_.script;
    editScript([&](DemoScript& script) { script.steps.erase(script.steps.begin() + std::ptrdiff_t(*index)); });
    const auto& steps = document_.script.steps;
    if (steps.empty())
        closeTools();
    std::optional<QUuid> select;
    // Selects the scene that moves into the gap, or the new last one: deleting index 3 of 4 scenes
    // selects index 2.
    if (!steps.empty())
        select = steps[std::min(*index, steps.size() - 1)].id;
    recut(previous, select, {});
}

} // namespace kestrava
