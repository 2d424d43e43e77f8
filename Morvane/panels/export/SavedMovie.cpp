/*
 * Shows the exported file and lets it be dragged out as a file link. A GIF is played by QMovie and
 * painted here frame by frame; an MP4 goes to a SavedPlayer child that fills the widget. Exactly
 * one of the two exists, and a set movie_ is what tells the cases apart.
 */
#include "panels/export/SavedMovie.h"

#include "panels/export/SavedPlayer.h"
#include "shell/Theme.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QPainterPath>

namespace kestrava {

SavedMovie::SavedMovie(QUrl file, ExportSettings::Format format, std::function<std::shared_ptr<AudioEngine>()> engine,
    bool muted, QWidget* parent)
    : QWidget(parent)
    , file_(std::move(file))
{
    setFixedSize(336, 224);
    setToolTip(QStringLiteral("Drag this file into a message or post"));
    setAccessibleName(QStringLiteral("Saved video"));
    const QString path = file_.toLocalFile();
    if (format == ExportSettings::Format::gif) {
        movie_ = std::make_unique<QMovie>(path);
        connect(movie_.get(), &QMovie::frameChanged, this, qOverload<>(&QWidget::update));
        movie_->start();
        // Leaves player_ without a player, so code that uses it has to test movie_ first, as
        // hasPicture() does.
        return;
    }
    player_ = new SavedPlayer(path, std::move(engine), muted, this);
    player_->setGeometry(rect());
}

// Defined here because destroying the owned QMovie needs its complete type.
SavedMovie::~SavedMovie() = default;

bool SavedMovie::hasPicture() const
{
    return movie_ ? movie_->isValid() : player_->picture().has_value();
}

void SavedMovie::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 12, 12);
    p.setClipPath(shape);
    p.fillRect(rect(), Theme::trough());
    if (!movie_)
        return;
    const QImage picture = movie_->currentImage();
    if (picture.isNull())
        return;
    // Small pictures are enlarged too. A 540 × 960 GIF is drawn at 126 × 224, centred at x 105.
    const QSizeF fitted = QSizeF(picture.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    p.drawImage(target, picture);
}

void SavedMovie::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressed_ = event->position().toPoint();
    QWidget::mousePressEvent(event);
}

void SavedMovie::mouseMoveEvent(QMouseEvent* event)
{
    // A drag starts only once the pointer is far enough from the press, so a slightly shaky click
    // does not start one.
    if (!(event->buttons() & Qt::LeftButton)
        || (event->position().toPoint() - pressed_).manhattanLength() < QApplication::startDragDistance())
        return;
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setUrls({file_});
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);
}

} // namespace kestrava
