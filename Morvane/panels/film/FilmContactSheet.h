#pragma once

#include "model/FilmGoal.h"
#include "model/FilmTemplate.h"
#include "panels/film/FilmSamples.h"
#include "panels/film/PreviewTask.h"
#include "shell/kit/PendingPicture.h"

#include <QImage>
#include <QPointer>
#include <QUrl>
#include <QUuid>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace kestrava {

class VudovaModel;

// Loads the sample stills and the still thumbnails of one goal's templates for the views it holds (the template
// browser's and the motion panel's lists). On the project's recording it loads again whenever a scene thumbnail
// comes or goes or the movie changes; on the built-in sample it takes the stills once and only renders new
// thumbnails for another goal. A load that fails or is cancelled leaves what was shown.
class FilmContactSheet : public QWidget, public PendingPicture {
    Q_OBJECT
public:
    // One load.
    struct Key {
        FilmGoal goal = FilmGoal::hype;
        std::vector<QUuid> steps;
        std::optional<QUrl> media;

        bool operator==(const Key&) const = default;
    };

    FilmContactSheet(VudovaModel& model, FilmGoal goal, bool useRecording, QWidget* parent = nullptr);

    void setGoal(FilmGoal goal);
    FilmGoal goal() const { return goal_; }
    Key key() const;

    // None until the first load ends.
    const std::shared_ptr<const FilmSamples>& samples() const { return samples_; }
    // The thumbnails of the goal's templates; a template without one has not rendered (yet).
    const std::map<FilmTemplate, QImage>& thumbs() const { return thumbs_; }
    // Completes when the load started last has ended.
    QCoro::Task<void> loadFinished() const { return task_.finished(); }
    int loads() const { return task_.generation(); }
    bool picturePending() const override { return task_.isRunning(); }

Q_SIGNALS:
    // New samples and thumbnails, stored together.
    void loaded();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void reload();
    QCoro::Task<void> load(Key key, std::stop_token token, PreviewTask<Key>::Current current);

    QPointer<VudovaModel> model_;
    FilmGoal goal_;
    bool useRecording_;
    std::shared_ptr<const FilmSamples> samples_;
    std::map<FilmTemplate, QImage> thumbs_;
    PreviewTask<Key> task_;
};

} // namespace kestrava
