#pragma once

#include "model/FilmTemplate.h"
#include "panels/film/FilmSamples.h"
#include "panels/film/PreviewTask.h"

#include <QImage>
#include <QWidget>

#include <memory>
#include <optional>

namespace kestrava {

class Clock;
class FilmThumb;

// One template's camera film played once on the sample stills, 292 points wide: after 0.09 s, 85 frames at least
// 40 ms apart, the last held 0.5 s, then the poster again. Rendered one frame at a time, off the main thread. With
// reduce motion on it plays only on a replay request.
class MovingFilmThumb : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 292;
    static constexpr int canvasWidth = 576;
    static constexpr int frameCount = 85;
    static constexpr double startDelay = 0.09;
    static constexpr double frameSpacing = 0.04;
    static constexpr double hold = 0.5;

    // One play request.
    struct Key {
        FilmTemplate film = FilmTemplate::impact;
        // The sample set's source picture; none without samples.
        std::optional<qint64> source;
        int replay = 0;
        bool reduce = false;

        bool operator==(const Key&) const = default;
    };

    explicit MovingFilmThumb(Clock& clock, QWidget* parent = nullptr);
    ~MovingFilmThumb() override;

    // What to play and the poster shown while nothing plays; a new template starts with fresh state, a key that
    // differs from the last one restarts the play.
    void setFilm(std::shared_ptr<const FilmSamples> samples, FilmTemplate film, const QImage& poster, int replay);

    // The frame on screen while playing, else none.
    const std::optional<QImage>& current() const { return current_; }
    // The picture shown: the current frame of this template, else the poster.
    QImage shown() const;

Q_SIGNALS:
    // The picture shown changed: a frame, or the poster again.
    void pictureChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QCoro::Task<void> run(
        Key key, std::shared_ptr<const FilmSamples> samples, std::stop_token token, PreviewTask<Key>::Current current);
    void restart();
    void setCurrent(std::optional<QImage> frame, std::optional<FilmTemplate> displayed);

    Clock& clock_;
    FilmThumb* thumb_ = nullptr;
    std::shared_ptr<const FilmSamples> samples_;
    std::optional<FilmTemplate> film_;
    QImage poster_;
    int replay_ = 0;
    std::optional<QImage> current_;
    std::optional<FilmTemplate> displayed_;
    int lastReplay_ = 0;
    PreviewTask<Key> task_;
};

} // namespace kestrava
