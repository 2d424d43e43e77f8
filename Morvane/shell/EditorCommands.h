#pragma once

namespace kestrava {

class VudovaModel;

// Commands that more than one control of the windows runs (a menu item and a button, a menu item and a key).
struct EditorCommands {
    // "Previous Frame" (`sign` -1) and "Next Frame" (+1): pauses, then one export frame from where the playhead was.
    static void stepFrame(VudovaModel& model, int sign);
    // "Export…": pauses, clears a finished or failed export's result (a running one keeps its progress) and
    // opens the export sheet.
    static void openExport(VudovaModel& model);
    // "Open Project…": the file the user picks in the open panel, if any, is opened.
    static void openChosenProject(VudovaModel& model);
};

} // namespace kestrava
