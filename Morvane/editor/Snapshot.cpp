#include "editor/VudovaModel.h"

#include "base/AppInfo.h"

namespace kestrava {

ProjectFile VudovaModel::project() const
{
    ProjectFile file;
    file.script = document_.script;
    file.scenario = document_.prompt;
    file.settings = document_.settings;
    file.regions = document_.regions;
    file.recording = document_.recording;
    file.voice = document_.voice;
    file.output = document_.exportSettings;
    file.intent = document_.intent;
    file.position = playback_.playhead;
    file.language = document_.language;
    file.music = document_.music;
    return file;
}

bool VudovaModel::hasChanges() const
{
    const auto& saved = file_.savedProject;
    if (!saved)
        return undo_.history.canUndo() || document_.script.url != AppInfo::sampleURL();
    return !(saved->script == document_.script) || !(saved->settings == document_.settings)
        || saved->regions != document_.regions || saved->voice != document_.voice || saved->music != document_.music
        || saved->recording != document_.recording || saved->scenario != document_.prompt
        || !(saved->output == document_.exportSettings) || saved->intent != document_.intent
        || saved->language != document_.language;
}

} // namespace kestrava
