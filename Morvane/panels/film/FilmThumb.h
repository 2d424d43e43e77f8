#pragma once

#include <QImage>
#include <QWidget>

namespace kestrava {

// One still on a 16:9 rounded plate of the trough colour; without a picture only the plate shows.
class FilmThumb : public QWidget {
    Q_OBJECT
public:
    explicit FilmThumb(int width, QWidget* parent = nullptr);

    // The plate's height: `width` × 9 / 16, rounded (68 gives 38).
    static int plateHeight(int width);
    static double cornerRadius(int width) { return width > 200 ? 9 : 5; }

    void setImage(const QImage& image);
    const QImage& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
};

} // namespace kestrava
