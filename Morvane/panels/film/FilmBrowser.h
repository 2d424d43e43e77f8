#pragma once

#include "panels/film/FilmBrowserState.h"

#include <QWidget>

#include <array>
#include <functional>

namespace kestrava {

class Clock;
class FilmContactSheet;
class FilmRow;
class KitButton;
class KitLabel;
class MovingFilmThumb;
class Segmented;
class VudovaModel;

// The popover content of the template chooser: the goals, their five templates with still thumbnails, a moving
// preview of the template under the pointer or keyboard focus, "Use original" and the automatic pick. It never edits
// the project: a pick goes to `choose`.
class FilmBrowser : public QWidget {
    Q_OBJECT
public:
    static constexpr int browserWidth = 557;

    FilmBrowser(VudovaModel& model, Clock& clock, FilmChoice selection, bool usesAI, bool useRecording,
        std::function<void(FilmChoice)> choose, QWidget* parent = nullptr);

    const FilmBrowserState& state() const { return state_; }
    int replay() const { return replay_; }
    void showGoal(FilmGoal goal);
    void audition(FilmTemplate film);

    const std::array<FilmRow*, 5>& rows() const { return rows_; }
    Segmented& goals() const { return *goals_; }
    KitButton& originalButton() const { return *original_; }
    KitButton& automaticButton() const { return *automatic_; }
    KitButton& replayButton() const { return *replayButton_; }
    MovingFilmThumb& preview() const { return *preview_; }
    FilmContactSheet& sheet() const { return *sheet_; }

private:
    QWidget* header();
    QWidget* templateList();
    QWidget* previewColumn(Clock& clock);
    QWidget* footer();
    void refresh();
    void refreshPreview();

    FilmBrowserState state_;
    std::function<void(FilmChoice)> choose_;
    int replay_ = 0;
    FilmTemplate shownPreview_;

    KitButton* original_ = nullptr;
    Segmented* goals_ = nullptr;
    FilmContactSheet* sheet_ = nullptr;
    std::array<FilmRow*, 5> rows_{};
    MovingFilmThumb* preview_ = nullptr;
    KitLabel* previewName_ = nullptr;
    KitButton* replayButton_ = nullptr;
    KitLabel* previewDetail_ = nullptr;
    KitLabel* footerText_ = nullptr;
    KitButton* automatic_ = nullptr;
};

} // namespace kestrava
