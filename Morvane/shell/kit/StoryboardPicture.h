#pragma once

#include "shell/Theme.h"

#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QUuid>
#include <QWidget>

#include <vector>

class QPainter;

namespace kestrava {

class VudovaModel;

// How many frames a strip of pictures of `aspect` (width over height) shows side by side in `box`: at least one.
struct FilmstripLayout {
    static int columns(QSizeF box, double aspect);
};

// Frames of a scene laid out in columns that fill a box: portrait frames fit their column, wider ones cover it and
// are cut at its edges. The frames are chosen evenly over the list.
struct SceneFrames {
    // The frame shown in each column, by index into a list of `images`.
    static std::vector<std::size_t> chosen(std::size_t images, int columns);
    static void paint(QPainter& painter, const QRectF& box, const std::vector<QImage>& images);
};

// The picture of one scene as the finished video frames it: cropped to the camera, and for a portrait video a
// strip of frames taken across the scene. The placing view sizes it; with a corner radius it clips itself to a
// rounded rectangle with a border (1 point of hairline unless set). It asks the model each time it is drawn, so
// the placing view repaints it when the strips, the script, the zoom regions, the settings or the recording change.
class StoryboardPicture : public QWidget {
    Q_OBJECT
public:
    // What is drawn: one picture covering the box, or a strip of frames (portrait); nothing when both are empty.
    struct Frames {
        QImage poster;
        bool portrait = false;
        std::vector<QImage> strip;
    };

    StoryboardPicture(VudovaModel& model, QUuid scene, QWidget* parent = nullptr);

    // The scene's picture from the model's thumbnails; draws again.
    void setImage(const QImage& image);
    void setCornerRadius(double radius);
    void setBorder(ThemeColour colour, double width);

    Frames frames() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<VudovaModel> model_;
    QUuid scene_;
    QImage image_;
    double radius_ = 0;
    ThemeColour border_ = Theme::hairline;
    double borderWidth_ = 1;
};

} // namespace kestrava
