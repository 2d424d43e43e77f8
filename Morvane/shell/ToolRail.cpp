#include "shell/ToolRail.h"

#include "shell/RailButton.h"
#include "shell/kit/Shortcuts.h"

#include <QAction>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace kestrava {

ToolRail::ToolRail(VudovaModel& model, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
{
    setFixedWidth(railWidth);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 5, 0, 0);
    column_->setAlignment(Qt::AlignHCenter);
    const auto toolOf = [this](Button which, const bool& (VudovaModel::*flag)() const, void (VudovaModel::*set)(bool)) {
        connect(&button(which), &QAbstractButton::clicked, this, [this, flag, set] {
            if (model_)
                tool(((*model_).*flag)(), set);
        });
    };
    add(Button::scene, QStringLiteral("Scene"), QStringLiteral("rectangle.and.pencil.and.ellipsis"),
        QStringLiteral("Scene"));
    toolOf(Button::scene, &VudovaModel::showSceneInspector, &VudovaModel::setShowSceneInspector);
    add(Button::motion, QStringLiteral("Motion"), QStringLiteral("film.stack"), QStringLiteral("Motion"));
    toolOf(Button::motion, &VudovaModel::showMotion, &VudovaModel::setShowMotion);
    add(Button::style, QStringLiteral("Style"), QStringLiteral("paintpalette"), QStringLiteral("Style"));
    toolOf(Button::style, &VudovaModel::inspectorOpen, &VudovaModel::setInspectorOpen);
    add(Button::effects, QStringLiteral("Effects"), QStringLiteral("square.on.square.dashed"),
        QStringLiteral("Effects"));
    toolOf(Button::effects, &VudovaModel::showEffects, &VudovaModel::setShowEffects);
    connect(&add(Button::voice, QStringLiteral("Voice"), QStringLiteral("waveform"),
                QStringLiteral("ElevenLabs voices and models")),
        &QAbstractButton::clicked, this, [this] {
            if (model_)
                model_->setShowVoiceSettings(!model_->showVoiceSettings());
        });
    add(Button::music, QStringLiteral("Music"), QStringLiteral("music.note"), QStringLiteral("Music"));
    toolOf(Button::music, &VudovaModel::showMusic, &VudovaModel::setShowMusic);
    gap_ = new QWidget;
    column_->addWidget(gap_, 1);
    connect(&add(Button::appearance, QStringLiteral("Graphite"), QStringLiteral("moon"),
                QStringLiteral("Switch appearance")),
        &QAbstractButton::clicked, this, [this] {
            if (model_)
                model_->setGraphite(!model_->graphite());
        });
    connect(&add(Button::models, QStringLiteral("Models"), QStringLiteral("slider.horizontal.3"),
                QStringLiteral("AI provider and model")),
        &QAbstractButton::clicked, this, [this] {
            if (model_)
                model_->setShowPlannerSettings(!model_->showPlannerSettings());
        });

    // The keys act like clicks, wherever the focus is in the window.
    for (auto [keys, which, shortcut] : {std::tuple{&motionKeys_, Button::motion, Shortcut::motion},
             std::tuple{&styleKeys_, Button::style, Shortcut::style}}) {
        *keys = new QAction(this);
        Shortcuts::attach(**keys, shortcut);
        (*keys)->setShortcutContext(Qt::WindowShortcut);
        connect(*keys, &QAction::triggered, &button(which), &QAbstractButton::click);
        addAction(*keys);
    }
    refresh();
}

RailButton& ToolRail::add(Button which, const QString& label, const QString& symbol, const QString& tooltip)
{
    auto* face = new RailButton(label, symbol);
    face->setToolTip(tooltip);
    column_->addWidget(face, 0, Qt::AlignHCenter);
    buttons_[which] = face;
    return *face;
}

void ToolRail::tool(bool active, void (VudovaModel::*set)(bool))
{
    VudovaModel& model = *model_;
    model.pause();
    model.closeTools();
    if (!active)
        (model.*set)(true);
}

void ToolRail::refresh()
{
    if (!model_)
        return;
    const VudovaModel& model = *model_;
    setEnabled(!model.scriptLocked());
    button(Button::scene).setActive(model.showSceneInspector());
    button(Button::scene).setEnabled(model.selectedStepID().has_value());
    button(Button::motion).setActive(model.showMotion());
    button(Button::style).setActive(model.inspectorOpen());
    button(Button::effects).setActive(model.showEffects());
    button(Button::effects).setEnabled(!model.script().steps.empty());
    button(Button::voice).setActive(model.showVoiceSettings());
    button(Button::music).setActive(model.showMusic());
    button(Button::models).setActive(model.showPlannerSettings());
    RailButton& appearance = button(Button::appearance);
    const QString look = model.graphite() ? QStringLiteral("Silver") : QStringLiteral("Graphite");
    appearance.setText(look);
    appearance.setAccessibleName(look);
    appearance.setSymbol(model.graphite() ? QStringLiteral("sun.max") : QStringLiteral("moon"));
    for (Button tool : {Button::scene, Button::motion, Button::style, Button::effects, Button::music})
        button(tool).setAccessibleDescription(button(tool).isActive() ? QStringLiteral("selected") : QString());
    motionKeys_->setEnabled(isEnabled());
    styleKeys_->setEnabled(isEnabled());
}

void ToolRail::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool compact = event->size().height() < compactBelow;
    column_->setSpacing(compact ? 2 : 5);
    gap_->setMinimumHeight(compact ? 1 : 6);
    for (const auto& [which, face] : buttons_)
        face->setCompact(compact);
}

} // namespace kestrava
