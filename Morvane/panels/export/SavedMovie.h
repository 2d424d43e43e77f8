#pragma once

#include "base/TaskHandle.h"
#include "model/ExportSettings.h"

#include <QImage>
#include <QPoint>
#include <QUrl>
#include <QWidget>

#include <memory>
#include <optional>

class QMovie;

namespace kestrava {

// The saved export in the popover: a GIF animates, scaled to fit; a movie shows its first picture. The file can be
// dragged out into a message or a post.
class SavedMovie : public QWidget {
    Q_OBJECT
public:
    SavedMovie(QUrl file, ExportSettings::Format format, QWidget* parent = nullptr);
    ~SavedMovie() override;

    const QUrl& file() const { return file_; }
    // The GIF being shown; none for a movie.
    QMovie* animation() const { return movie_.get(); }
    bool hasPicture() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QUrl file_;
    std::unique_ptr<QMovie> movie_;
    std::optional<QImage> poster_;
    QPoint pressed_;
    TaskHandle reading_;
};

} // namespace kestrava
