/*
 * Builds the command list for one scene and carries out the chosen command on the model. items
 * works from plain script and region data, fill turns its result into menu actions, and each
 * action passes its item to run. State captured at filling can be old by the time of the click, so
 * the scene is held by id and the model by a guarded pointer.
 */
#include "panels/script/SceneMenu.h"

#include "editor/VudovaModel.h"
#include "shell/kit/KitStyle.h"
#include "shell/kit/Mnemonic.h"

#include <QMenu>
#include <QPointer>

#include <algorithm>

namespace kestrava {

namespace {

std::optional<std::size_t> indexOf(const DemoScript& script, const QUuid& scene)
{
    const auto found = std::find_if(
        script.steps.begin(), script.steps.end(), [&](const DemoStep& step) { return step.id == scene; });
    if (found == script.steps.end())
        return std::nullopt;
    return std::size_t(found - script.steps.begin());
}

std::optional<ZoomRegion> firstRegion(const std::vector<ZoomRegion>& regions, const QUuid& scene)
{
    const auto found = std::find_if(
        regions.begin(), regions.end(), [&](const ZoomRegion& region) { return region.stepID == scene; });
    if (found == regions.end())
        return std::nullopt;
    return *found;
}

} // namespace

std::vector<SceneMenu::Item> SceneMenu::items(
    const DemoScript& script, const std::vector<ZoomRegion>& regions, const QUuid& scene)
{
    std::vector<Item> items{
        {Command::edit, QString::fromUtf8("Edit Scene…")},
        {Command::addEffect, QString::fromUtf8("Add Effect…")},
        {std::nullopt, {}},
    };
    // A scene with a region offers framing and one without offers adding, so the menu never shows
    // both.
    if (firstRegion(regions, scene))
        items.push_back({Command::frameZoom, QString::fromUtf8("Frame Zoom…")});
    else
        items.push_back({Command::addZoom, QStringLiteral("Add Zoom")});
    items.push_back({Command::duplicate, QStringLiteral("Duplicate Scene")});
    if (const auto index = indexOf(script, scene)) {
        // In a script of three scenes, index 0 can't move earlier and index 2 can't move later,
        // since 2 + 1 is not below 3. An unknown scene gets neither entry.
        items.push_back({Command::moveEarlier, QStringLiteral("Move Earlier"), *index > 0, *index});
        items.push_back({Command::moveLater, QStringLiteral("Move Later"), *index + 1 < script.steps.size(), *index});
    }
    items.push_back({std::nullopt, {}});
    // The last remaining scene can't be deleted while the script has a capture.
    items.push_back({Command::remove, QStringLiteral("Delete Scene"), !(script.capture && script.steps.size() == 1)});
    return items;
}

void SceneMenu::run(VudovaModel& model, const QUuid& scene, const Item& item)
{
    if (!item.command)
        return;
    switch (*item.command) {
    case Command::edit:
        model.openEditor(scene);
        return;
    case Command::addEffect:
        // setShowEffects takes no scene, so the selection has to name it first; the same holds for
        // addZoom below.
        model.selectStep(scene);
        model.closeTools();
        model.setFocusMode(false);
        model.setShowEffects(true);
        return;
    case Command::frameZoom:
        // The region is looked up again, because it may have gone since the menu was filled.
        if (const auto region = firstRegion(model.regions(), scene))
            model.beginFraming(*region);
        return;
    case Command::addZoom:
        model.selectStep(scene);
        model.addZoom();
        return;
    case Command::duplicate:
        model.duplicateStep(scene);
        return;
    case Command::moveEarlier:
        // The index is converted to int before the subtraction, which keeps the arithmetic signed;
        // index 2 moves to 1.
        model.moveStep(scene, int(item.index) - 1);
        return;
    case Command::moveLater:
        model.moveStep(scene, int(item.index) + 1);
        return;
    case Command::remove:
        model.deleteStep(scene);
        return;
    }
}

void SceneMenu::fill(QMenu& menu, VudovaModel& model, const QUuid& scene)
{
    menu.clear();
    QPointer<VudovaModel> guarded(&model);
    for (const Item& item : items(model.script(), model.regions(), scene)) {
        if (!item.command) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(Mnemonic::escaped(item.title));
        action->setEnabled(item.enabled);
        if (item.command == Command::remove)
            KitStyle::markDestructive(*action);
        // The item is copied, as the list it comes from ends with the loop. Using the menu as
        // context drops the connection when the menu is destroyed.
        QObject::connect(action, &QAction::triggered, &menu, [guarded, scene, item] {
            if (guarded)
                run(*guarded, scene, item);
        });
    }
}

} // namespace kestrava
