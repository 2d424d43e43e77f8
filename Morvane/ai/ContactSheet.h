#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QSizeF>

#include <optional>

namespace kestrava {

// One JPEG contact sheet of scene frames: a row per scene, three frames a row, 4 pixels apart
// on a dark grey ground. Any thread.
class ContactSheet {
public:
    // The layout for `scenes` scenes of a take whose viewport is `viewport` points.
    struct Layout {
        int rowsPerSheet = 3;
        QSize cell;

        static Layout forTake(int scenes, QSizeF viewport);
    };

    ContactSheet(const Layout& layout, int rows);

    // Draws `frame` scaled into the cell of `row` (from 0 at the top) and `position` (0 to 2).
    void draw(int row, int position, const QImage& frame);
    // The sheet as JPEG; throws ExportError::noVideoTrack when it cannot be encoded.
    QByteArray jpeg(int quality) const;

    const QImage& image() const { return image_; }

private:
    QSize cell_;
    QImage image_;
};

// A tiny grey picture of a frame that tells whether two frames show the same view.
class ViewPrint {
public:
    // None when the frame is empty.
    static std::optional<ViewPrint> of(const QImage& frame);
    // The mean absolute difference of the two pictures is below 4 of 255.
    bool sameView(const ViewPrint& other) const;

private:
    explicit ViewPrint(QImage grey) : grey_(std::move(grey)) {}
    QImage grey_;
};

} // namespace kestrava
