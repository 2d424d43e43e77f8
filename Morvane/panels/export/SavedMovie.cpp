#include "panels/export/SavedMovie.h"

#include "base/Worker.h"
#include "platform/media/FrameReader.h"
#include "shell/Theme.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QPainterPath>

namespace kestrava {

SavedMovie::SavedMovie(QUrl file, ExportSettings::Format format, QWidget* parent)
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
        return;
    }
    reading_.start([this, path](std::stop_token token) -> QCoro::Task<void> {
        auto read = [path](std::stop_token) -> std::optional<QImage> {
            try {
                FrameReader reader(MediaFile{path}, QSize(900, 900));
                return reader.frame(0);
            } catch (const std::exception&) {
                return std::nullopt;
            }
        };
        std::optional<QImage> picture = co_await onWorker(token, std::move(read));
        if (token.stop_requested())
            co_return;
        poster_ = std::move(picture);
        update();
    });
}

SavedMovie::~SavedMovie() = default;

bool SavedMovie::hasPicture() const
{
    return movie_ ? movie_->isValid() : poster_.has_value();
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
    const QImage picture = movie_ ? movie_->currentImage() : poster_.value_or(QImage());
    if (picture.isNull())
        return;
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
