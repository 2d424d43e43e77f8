#include "panels/film/FilmContactSheet.h"

#include "base/Worker.h"
#include "editor/VudovaModel.h"

namespace kestrava {

FilmContactSheet::FilmContactSheet(VudovaModel& model, FilmGoal goal, bool useRecording, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
    , goal_(goal)
    , useRecording_(useRecording)
{
    if (useRecording_)
        connect(&model, &VudovaModel::notified, this, [this](const EditorChanges& changes) {
            if (changes.contains(EditorProperty::script) || changes.contains(EditorProperty::recording)
                || changes.contains(EditorProperty::thumbnails))
                reload();
        });
}

void FilmContactSheet::setGoal(FilmGoal goal)
{
    if (goal_ == goal)
        return;
    goal_ = goal;
    reload();
}

FilmContactSheet::Key FilmContactSheet::key() const
{
    Key key{goal_, {}, std::nullopt};
    if (!useRecording_ || !model_)
        return key;
    const Thumbnails& pictures = model_->thumbnails();
    for (const DemoStep& step : model_->script().steps)
        if (pictures.contains(step.id))
            key.steps.push_back(step.id);
    if (const std::optional<Recording>& recording = model_->recording())
        key.media = recording->rawURL;
    return key;
}

void FilmContactSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    reload();
}

void FilmContactSheet::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    task_.reset();
}

void FilmContactSheet::reload()
{
    if (!isVisible() || !model_)
        return;
    const Key next = key();
    task_.request(next, [this, next](std::stop_token token, PreviewTask<Key>::Current current) {
        return load(next, std::move(token), std::move(current));
    });
}

QCoro::Task<void> FilmContactSheet::load(Key key, std::stop_token token, PreviewTask<Key>::Current current)
{
    std::shared_ptr<const FilmSamples> samples;
    if (useRecording_) {
        std::vector<QImage> pictures;
        const Thumbnails& thumbnails = model_->thumbnails();
        for (const QUuid& step : key.steps)
            pictures.push_back(thumbnails.at(step));
        std::optional<FilmSamples> made
            = co_await FilmSamples::make(std::move(pictures), model_->script(), model_->recording(), token);
        if (made)
            samples = std::make_shared<const FilmSamples>(std::move(*made));
    } else if (samples_) {
        samples = samples_;
    } else {
        std::optional<FilmSamples> made = co_await FilmSamples::make({}, std::nullopt, std::nullopt, token);
        if (made)
            samples = std::make_shared<const FilmSamples>(std::move(*made));
    }
    if (!samples || token.stop_requested() || !current())
        co_return;
    auto render = [samples, goal = key.goal](std::stop_token stop) { return samples->thumbnails(goal, stop); };
    std::map<FilmTemplate, QImage> made = co_await onWorker(token, std::move(render));
    if (!current())
        co_return;
    samples_ = std::move(samples);
    thumbs_ = std::move(made);
    Q_EMIT loaded();
}

} // namespace kestrava
