/*
 * Builds the menu bar's four menus and sets their items from the model's state. The constructor
 * makes the actions through add(), which files each under its Item in one table; action(),
 * keyActions() and refresh() read that table, so an item has to be added before it is asked for.
 * Choosing an item runs a small function, guarded by a weak pointer to the model, while refresh()
 * carries the model's state back into titles and enabled flags.
 */
#include "shell/AppMenus.h"

#include "editor/VudovaModel.h"
#include "shell/EditorCommands.h"
#include "shell/FirstLaunch.h"
#include "shell/kit/Mnemonic.h"
#include "shell/kit/Shortcuts.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

namespace kestrava {

namespace {

// The shortcut table's entry of a menu item.
std::optional<Shortcut> shortcutOf(AppMenus::Item item)
{
    using Item = AppMenus::Item;
    // There is no default case, so a compiler that warns about unhandled enumerators points at an
    // item added later.
    switch (item) {
    case Item::record:
        return Shortcut::record;
    case Item::newVideo:
        return Shortcut::newVideo;
    case Item::openProject:
        return Shortcut::openProject;
    case Item::saveProject:
        return Shortcut::saveProject;
    case Item::saveProjectAs:
        return Shortcut::saveProjectAs;
    case Item::quickExport:
        return Shortcut::quickExport;
    case Item::undo:
        return Shortcut::undo;
    case Item::redo:
        return Shortcut::redo;
    case Item::split:
        return Shortcut::split;
    case Item::duplicateScene:
        return Shortcut::duplicateScene;
    case Item::addZoom:
        return Shortcut::addZoom;
    case Item::previousFrame:
        return Shortcut::previousFrame;
    case Item::nextFrame:
        return Shortcut::nextFrame;
    case Item::exportVideo:
        return Shortcut::exportVideo;
    // Neither has an entry in the table: add() gives quit the platform's standard key, and the
    // chooser toggle gets none.
    case Item::quit:
    case Item::showChooser:
        break;
    }
    return std::nullopt;
}

} // namespace

// The bar becomes the parent, so this object is deleted with it. The table is sized by the last
// enumerator: showChooser is 15, which makes 16 slots, so a new item must go before it or the size
// must change.
AppMenus::AppMenus(VudovaModel& model, QMenuBar& bar, UserDefaults defaults, std::function<void()> quit)
    : QObject(&bar)
    , model_(&model)
    , defaults_(std::move(defaults))
    , actions_(std::size_t(Item::showChooser) + 1, nullptr)
{
    QMenu& file = *bar.addMenu(QStringLiteral("&File"));
    // The title is the one for no session; the refresh() at the end corrects it.
    add(file, Item::record, recordTitle(std::nullopt), [](VudovaModel& m) { m.recordCommand(); });
    add(file, Item::newVideo, QStringLiteral("New Video from URL"), [](VudovaModel& m) { m.startWebsite(); });
    add(file, Item::openProject, QString::fromUtf8("Open Project…"), EditorCommands::openChosenProject);
    recent_ = file.addMenu(QStringLiteral("Open Recent"));
    connect(recent_, &QMenu::aboutToShow, this, &AppMenus::fillRecent);
    file.addSeparator();
    add(file, Item::saveProject, QStringLiteral("Save Project"), [](VudovaModel& m) { m.saveProject(false); });
    add(file, Item::saveProjectAs, QString::fromUtf8("Save Project As…"), [](VudovaModel& m) { m.saveProject(true); });
    file.addSeparator();
    add(file, Item::quickExport, QString::fromUtf8("Quick Export MP4…"), [](VudovaModel& m) { m.saveFirstCut(); });
    file.addSeparator();
    add(file, Item::quit, QStringLiteral("Quit"), [quit = std::move(quit)](VudovaModel&) { quit(); });

    QMenu& edit = *bar.addMenu(QStringLiteral("&Edit"));
    add(edit, Item::undo, QStringLiteral("Undo"), [](VudovaModel& m) { m.performHistory(false); });
    add(edit, Item::redo, QStringLiteral("Redo"), [](VudovaModel& m) { m.performHistory(true); });

    QMenu& timeline = *bar.addMenu(QStringLiteral("&Timeline"));
    add(timeline, Item::split, QStringLiteral("Split at Playhead"), [](VudovaModel& m) { m.splitScene(); });
    // The selection is checked again here because a shortcut can fire without a menu opening
    // first, when the enabled state may be older than the selection.
    add(timeline, Item::duplicateScene, QStringLiteral("Duplicate Scene"), [](VudovaModel& m) {
        if (const std::optional<QUuid> selected = m.selectedStepID())
            m.duplicateStep(*selected);
    });
    add(timeline, Item::addZoom, QStringLiteral("Add or Frame Zoom"), [](VudovaModel& m) { m.addZoom(); });
    timeline.addSeparator();
    add(timeline, Item::previousFrame, QStringLiteral("Previous Frame"),
        [](VudovaModel& m) { EditorCommands::stepFrame(m, -1); });
    add(timeline, Item::nextFrame, QStringLiteral("Next Frame"),
        [](VudovaModel& m) { EditorCommands::stepFrame(m, 1); });
    timeline.addSeparator();
    add(timeline, Item::exportVideo, QString::fromUtf8("Export…"), EditorCommands::openExport);

    QMenu& help = *bar.addMenu(QStringLiteral("&Help"));
    // The empty function makes add() connect nothing to a click; the toggled signal below does the
    // work.
    QAction& chooser = add(help, Item::showChooser, QStringLiteral("Show Project Chooser on Launch"), {});
    chooser.setCheckable(true);
    connect(&chooser, &QAction::toggled, this,
        [this](bool shown) { defaults_.setBoolean(FirstLaunch::chooserKey, shown); });

    // Open Recent has its own handler, since its entries are rebuilt rather than only enabled.
    for (QMenu* menu : {&file, &edit, &timeline, &help})
        connect(menu, &QMenu::aboutToShow, this, &AppMenus::refresh);
    // Comes last, as it reads the recent menu and nearly the whole table.
    refresh();
}

QAction& AppMenus::add(QMenu& menu, Item item, const QString& title, std::function<void(VudovaModel&)> run)
{
    // Titles are plain text: the ampersand in "Stop & Edit" would otherwise be read by Qt as a
    // mnemonic mark.
    QAction* action = menu.addAction(Mnemonic::escaped(title));
    // Shortcuts fire wherever the focus is in the window, menus closed.
    action->setShortcutContext(Qt::WindowShortcut);
    if (const std::optional<Shortcut> shortcut = shortcutOf(item))
        Shortcuts::attach(*action, *shortcut);
    else if (item == Item::quit)
        action->setShortcut(QKeySequence::Quit);
    // Calling an empty std::function throws, so such an item gets no handler.
    if (run)
        connect(action, &QAction::triggered, this, [this, run = std::move(run)] {
            // The pointer turns null when the model is destroyed, and the item then does nothing.
            if (model_)
                run(*model_);
        });
    actions_[std::size_t(item)] = action;
    return *action;
}

// Dereferences the slot unchecked, so the item must have gone through add().
QAction& AppMenus::action(Item item) const
{
    return *actions_[std::size_t(item)];
}

// Filled by position, so the order must match the members of KeyFilter::Actions. They all have one
// type, and the compiler would not notice two swapped.
KeyFilter::Actions AppMenus::keyActions() const
{
    return {&action(Item::record), &action(Item::undo), &action(Item::redo), &action(Item::previousFrame),
        &action(Item::nextFrame)};
}

// An empty optional equals no phase, so having no session falls through to the last title, as do
// the phases not named here.
QString AppMenus::recordTitle(std::optional<WalkthroughSession::Phase::Kind> phase)
{
    if (phase == WalkthroughSession::Phase::Kind::recording)
        return QStringLiteral("Stop & Edit");
    if (phase == WalkthroughSession::Phase::Kind::ready)
        return QStringLiteral("Start Recording");
    return QString::fromUtf8("Record a Walkthrough…");
}

void AppMenus::refresh()
{
    if (!model_)
        return;
    const VudovaModel& model = *model_;
    const bool locked = model.scriptLocked();
    const bool selected = model.selectedStepID().has_value();
    const auto& session = model.walkthrough();
    QAction& record = action(Item::record);
    record.setText(Mnemonic::escaped(recordTitle(session ? std::optional(session->phase().kind) : std::nullopt)));
    record.setEnabled(model.canRecordCommand());
    // These depend on the lock alone; the items below each have a further condition.
    for (Item item : {Item::newVideo, Item::openProject, Item::saveProject, Item::saveProjectAs, Item::undo, Item::redo,
             Item::previousFrame, Item::nextFrame})
        action(item).setEnabled(!locked);
    recent_->setEnabled(!locked && !model.recentFiles().empty());
    action(Item::quickExport).setEnabled(!locked && model.firstCutURL().has_value());
    action(Item::split).setEnabled(model.canSplit());
    action(Item::duplicateScene).setEnabled(!locked && selected);
    action(Item::addZoom).setEnabled(!locked && selected);
    // Also off while the export sheet is already showing.
    action(Item::exportVideo).setEnabled(model.canExport() && !model.showExport());
    QAction& chooser = action(Item::showChooser);
    // Keeps setChecked() from firing toggled, which would write to the store. With nothing stored
    // the preference reads as true, and merely showing that would otherwise save it as the user's
    // choice.
    const QSignalBlocker blocker(chooser);
    chooser.setChecked(FirstLaunch::showChooser(defaults_));
}

void AppMenus::fillRecent()
{
    // Also deletes the old entries, which the menu owns, and their connections with them.
    recent_->clear();
    if (!model_)
        return;
    for (const QUrl& url : model_->recentFiles()) {
        QAction* item = recent_->addAction(Mnemonic::escaped(QFileInfo(url.path()).fileName()));
        // The address is captured by value, because the model's list may change before the entry
        // is chosen.
        connect(item, &QAction::triggered, this, [this, url] {
            if (model_)
                model_->openProject(url);
        });
    }
}

} // namespace kestrava
