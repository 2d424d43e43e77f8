#pragma once

#include "capture/WalkthroughSession.h"
#include "editor/VudovaModel.h"
#include "shell/KeyFilter.h"
#include "shell/UserDefaults.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QAction;
class QMenu;
class QMenuBar;

namespace kestrava {

// The editor window's menu bar: File, Edit, Timeline and Help. Every item calls the model; refresh() sets each
// item's title, check mark and enabled state from the model, and runs before a menu opens too. Shortcuts work with
// the menus closed.
class AppMenus : public QObject {
    Q_OBJECT

public:
    enum class Item {
        record,
        newVideo,
        openProject,
        saveProject,
        saveProjectAs,
        quickExport,
        quit,
        undo,
        redo,
        split,
        duplicateScene,
        addZoom,
        previousFrame,
        nextFrame,
        exportVideo,
        showChooser,
    };

    // `quit` asks the application to quit; the chooser toggle reads and writes `defaults`.
    AppMenus(VudovaModel& model, QMenuBar& bar, UserDefaults defaults, std::function<void()> quit);

    QAction& action(Item item) const;
    QMenu& openRecent() const { return *recent_; }
    // The actions whose keys the key filter takes first.
    KeyFilter::Actions keyActions() const;

    void refresh();

    // The record item's title for the walkthrough session's phase (none: no session).
    static QString recordTitle(std::optional<WalkthroughSession::Phase::Kind> phase);

private:
    QAction& add(QMenu& menu, Item item, const QString& title, std::function<void(VudovaModel&)> run);
    void fillRecent();

    QPointer<VudovaModel> model_;
    UserDefaults defaults_;
    std::vector<QAction*> actions_;
    QMenu* recent_ = nullptr;
};

} // namespace kestrava
