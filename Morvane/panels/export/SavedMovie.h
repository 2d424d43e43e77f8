#pragma once

#include "model/ExportSettings.h"

#include <QPoint>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class QMovie;

namespace kestrava {

class AudioEngine;
class SavedPlayer;

// The saved export in the popover: a GIF animates, scaled to fit; a movie plays in place when asked. The file can
// be dragged out into a message or a post.
class SavedMovie : public QWidget {
    Q_OBJECT
public:
    // `engine` gives the movie's sound output; `muted` plays its pictures alone.
    SavedMovie(QUrl file, ExportSettings::Format format, std::function<std::shared_ptr<AudioEngine>()> engine,
        bool muted, QWidget* parent = nullptr);
    ~SavedMovie() override;

    const QUrl& file() const { return file_; }
    // The GIF being shown; none for a movie.
    QMovie* animation() const { return movie_.get(); }
    // The movie's player; none for a GIF.
    SavedPlayer* player() const { return player_; }
    bool hasPicture() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QUrl file_;
    std::unique_ptr<QMovie> movie_;
    SavedPlayer* player_ = nullptr;
    QPoint pressed_;
};

} // namespace kestrava
