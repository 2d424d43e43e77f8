/*
 * Paints a scene's picture into a box, as one covering poster when it is landscape and as a strip
 * of frames side by side when it is portrait. Each repaint calls `frames`, which asks the model
 * for the images and decides between the two. For a strip, `SceneFrames::paint` divides the box
 * into columns and picks an image for each. The setters store a value and request a repaint.
 */
#include "shell/kit/StoryboardPicture.h"

#include "editor/VudovaModel.h"
#include "shell/Theme.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace kestrava {

namespace {

// Width over height below which a picture counts as portrait; a square one does not.
constexpr double portraitBelow = 0.95;

// `picture` scaled about the centre of `cell`: fitted when portrait, covering otherwise.
QRectF placed(const QImage& picture, const QRectF& cell, bool fitPortrait)
{
    const QSizeF size = picture.deviceIndependentSize();
    // The empty rectangle tells the callers to draw nothing, and the scales below never divide by
    // zero.
    if (size.width() < 1 || size.height() < 1)
        return {};
    const double across = cell.width() / size.width();
    const double down = cell.height() / size.height();
    const bool portrait = fitPortrait && size.width() < portraitBelow * size.height();
    // The smaller scale shows the whole picture, the larger leaves no gap and overflows the cell.
    // A 100 by 200 picture in a 100 by 100 cell gets 0.5 when fitted and 1 when covering.
    const double scale = portrait ? std::min(across, down) : std::max(across, down);
    const QSizeF drawn = size * scale;
    return {cell.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn};
}

} // namespace

int FilmstripLayout::columns(QSizeF box, double aspect)
{
    // A box of 320 by 100 gets 2 columns of 160 for a landscape picture, and 6 for an aspect of
    // 0.5, as 320 / 50 rounds to 6. The floor of 0.35 keeps very tall pictures from making
    // slivers.
    const double ratio = aspect < portraitBelow ? std::max(aspect, 0.35) : 1.6;
    const double width = std::max(box.height() * ratio, 1.0);
    const double count = std::round(box.width() / width);
    // An empty box or a NaN gives one column, so callers can divide by the count.
    return count >= 1 && std::isfinite(count) ? int(std::min(count, 1000.0)) : 1;
}

std::vector<std::size_t> SceneFrames::chosen(std::size_t images, int columns)
{
    std::vector<std::size_t> picks;
    if (images == 0)
        return picks;
    // Takes the image at the middle of each column's share: 10 images in 4 columns give 1, 3, 6
    // and 8, while 2 images give 0, 0, 1 and 1.
    for (int i = 0; i < columns; ++i)
        picks.push_back(std::min(std::size_t((i + 0.5) * double(images) / columns), images - 1));
    return picks;
}

void SceneFrames::paint(QPainter& painter, const QRectF& box, const std::vector<QImage>& images)
{
    painter.fillRect(box, Theme::canvas());
    if (images.empty())
        return;
    const QImage& first = images.front();
    const double aspect = first.width() / double(std::max(first.height(), 1));
    const int columns = FilmstripLayout::columns(box.size(), aspect);
    const double cellWidth = box.width() / columns;
    const std::vector<std::size_t> picks = chosen(images.size(), columns);
    for (int i = 0; i < columns; ++i) {
        const QRectF cell(box.left() + i * cellWidth, box.top(), cellWidth, box.height());
        const QImage& picture = images[picks[std::size_t(i)]];
        painter.save();
        // Intersecting keeps the rounded clip that `paintEvent` has set; replacing it would let
        // the cells paint over the corners.
        painter.setClipRect(cell, Qt::IntersectClip);
        if (const QRectF target = placed(picture, cell, true); !target.isEmpty())
            painter.drawImage(target, picture);
        painter.restore();
    }
}

StoryboardPicture::StoryboardPicture(VudovaModel& model, QUuid scene, QWidget* parent)
    : QWidget(parent)
    , model_(&model)
    , scene_(scene)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void StoryboardPicture::setImage(const QImage& image)
{
    image_ = image;
    update();
}

void StoryboardPicture::setCornerRadius(double radius)
{
    radius_ = radius;
    update();
}

void StoryboardPicture::setBorder(ThemeColour colour, double width)
{
    border_ = colour;
    borderWidth_ = width;
    update();
}

StoryboardPicture::Frames StoryboardPicture::frames() const
{
    Frames frames;
    if (!model_ || image_.isNull())
        return frames;
    const std::vector<QImage> posters = model_->storyboardFrames({image_}, scene_, true);
    if (posters.empty())
        return frames;
    const QImage& first = posters.front();
    frames.portrait = first.width() < portraitBelow * first.height();
    if (!frames.portrait) {
        frames.poster = first;
        return frames;
    }
    const auto found = model_->strips().find(scene_);
    // When the model holds no strip for the scene, the single image stands in and fills each
    // column.
    frames.strip = model_->storyboardFrames(
        found != model_->strips().end() ? found->second : std::vector<QImage>{image_}, scene_, false);
    return frames;
}

void StoryboardPicture::paintEvent(QPaintEvent*)
{
    const Frames drawn = frames();
    // A portrait scene goes on even with an empty strip, as `SceneFrames::paint` still fills the
    // background.
    if (drawn.poster.isNull() && !drawn.portrait)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = rect();
    QPainterPath shape;
    if (radius_ > 0) {
        shape.addRoundedRect(box, radius_, radius_);
        painter.setClipPath(shape);
    }
    if (drawn.portrait) {
        SceneFrames::paint(painter, box, drawn.strip);
    } else if (const QRectF target = placed(drawn.poster, box, false); !target.isEmpty()) {
        painter.drawImage(target, drawn.poster);
    }
    if (radius_ > 0) {
        // The clip is lifted so that it does not cut the border's smooth outer edge. Insetting by
        // half the pen keeps the stroke inside the box: a width of 2 moves the line in by 1 and
        // shortens the radius by 1.
        painter.setClipping(false);
        painter.setPen(QPen(border_(), borderWidth_));
        painter.setBrush(Qt::NoBrush);
        const double inset = borderWidth_ / 2;
        painter.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), radius_ - inset, radius_ - inset);
    }
}

} // namespace kestrava
