/*
 * Copies the editor model's state into a plain State, then derives from that copy alone what each
 * header slot shows. The rules therefore run without a model, and equal states give equal slots.
 * Two helpers format the texts for the export size and the camera template.
 */
#include "panels/stage/HeaderSlots.h"

#include "editor/VudovaModel.h"
#include "model/FilmTemplate.h"

#include <algorithm>
#include <cmath>

namespace kestrava {

HeaderSlots::State HeaderSlots::State::of(const VudovaModel& model)
{
    State state;
    state.framing = model.editingFrame().has_value();
    state.mode = model.mode();
    state.locked = model.scriptLocked();
    state.progress = model.progressLabel().has_value();
    state.run = model.runState().kind;
    state.aspectMismatch = model.recordingAspectMismatch();
    state.failedSteps = model.failedStepCount();
    const std::optional<FilmStyle> film = model.activeFilm();
    state.film = film.has_value();
    state.showMotion = model.showMotion();
    // Both optionals are tested before either is read, so without an active film or a chosen
    // collection this stays false.
    state.otherCollection
        = film && model.motionCollection() && *model.motionCollection() != templateGoal(film->filmTemplate);
    state.firstCut = model.firstCutURL().has_value();
    state.renderingCut = model.renderingCut();
    state.hasScenes = !model.script().steps.empty();
    return state;
}

HeaderSlots HeaderSlots::of(const State& s)
{
    HeaderSlots slots;
    const bool idle = s.run == RunState::Kind::idle;
    // The first match wins: framing hides the address, and the address comes before the checks for
    // a busy or failed run. A locked live stage falls through to the third branch, where review is
    // false and the export size shows.
    if (s.framing)
        slots.context = Context::framingHint;
    else if (s.mode == EditorMode::live && !s.locked)
        slots.context = Context::address;
    else if (!s.progress && idle && !s.aspectMismatch && s.failedSteps == 0) {
        const bool review = s.mode == EditorMode::review;
        if (s.film && review && s.showMotion && s.otherCollection)
            slots.context = Context::appliedTemplate;
        else if (s.film && review && !s.showMotion && !s.locked)
            slots.context = Context::templateButton;
        else
            slots.context = Context::exportSize;
    }

    // A finished first cut wins over one still rendering; with neither, the slot stays empty.
    if (s.mode == EditorMode::review && !s.locked && !s.framing && idle && s.failedSteps == 0 && !s.aspectMismatch) {
        if (s.firstCut)
            slots.save = Save::saveButton;
        else if (s.renderingCut)
            slots.save = Save::preparing;
    }

    // Progress on a script that already has steps matches neither branch and leaves the slot
    // empty.
    if (s.progress && !s.hasScenes)
        slots.action = Action::cancel;
    else if (!s.framing && s.run != RunState::Kind::running && !s.progress)
        slots.action = Action::formatPicker;
    return slots;
}

QString HeaderSlots::exportSize(const ExportSettings& settings, AspectRatio aspect)
{
    const bool gif = settings.format == ExportSettings::Format::gif;
    // A GIF is held to 540 on the short side and 20 fps: landscape settings of 1080 at 60 fps read
    // "960 × 540   ·   20 fps".
    const std::int64_t shortSide = gif ? std::min<std::int64_t>(settings.shortSide, 540) : settings.shortSide;
    const auto longSide = static_cast<std::int64_t>(std::round(double(shortSide) * 16 / 9));
    // A square keeps the short side both ways; the other two shapes replace one of them.
    std::int64_t width = shortSide, height = shortSide;
    if (aspect == AspectRatio::landscape)
        width = longSide;
    else if (aspect == AspectRatio::portrait)
        height = longSide;
    const std::int64_t fps = gif ? std::min<std::int64_t>(settings.fps, 20) : settings.fps;
    return QString::number(width) + QString::fromUtf8(" × ") + QString::number(height) + QString::fromUtf8("   ·   ")
        + QString::number(fps) + QStringLiteral(" fps");
}

QString HeaderSlots::templateTitle(const FilmStyle& film)
{
    const QString name = templateName(film.filmTemplate);
    if (film.suggested && *film.suggested == film.filmTemplate)
        return QString::fromUtf8("AI pick · ") + name;
    return name;
}

} // namespace kestrava
