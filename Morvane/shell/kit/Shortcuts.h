#pragma once

#include <QKeySequence>
#include <QString>

class QAction;

namespace kestrava {

// The application's keyboard shortcuts.
enum class Shortcut {
    record,
    newVideo,
    openProject,
    saveProject,
    saveProjectAs,
    quickExport,
    undo,
    redo,
    split,
    duplicateScene,
    addZoom,
    previousFrame,
    nextFrame,
    exportVideo,
    motion,
    style,
    runScenes,
    focusMovie,
    speakLine,
    playPause,
};

// One table of keys that menu actions, tooltips and help texts all read.
struct Shortcuts {
    static QKeySequence keys(Shortcut shortcut);
    // The keys as the desktop writes them: "Ctrl+Shift+E".
    static QString text(Shortcut shortcut);
    // A help text that names its shortcut at its end: "Export video (Ctrl+E)".
    static QString help(const QString& help, Shortcut shortcut);
    // Gives `action` the shortcut's keys.
    static void attach(QAction& action, Shortcut shortcut);
};

} // namespace kestrava
