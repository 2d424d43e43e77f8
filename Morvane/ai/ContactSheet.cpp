/*
 * Arranges scene frames in a grid and encodes it as JPEG, and separately judges whether two frames
 * look alike. Layout::forTake() picks the cell size and row count, the constructor allocates the
 * sheet from them, draw() fills cells and jpeg() encodes whatever has been drawn by then.
 * ViewPrint does not use the sheet: it shrinks frames to one fixed size and compares them pixel by
 * pixel.
 */
#include "ai/ContactSheet.h"

#include "model/ExportError.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kestrava {

namespace {

constexpr int gap = 4;
constexpr int framesPerRow = 3;
// The ground: grey level 0.1.
constexpr int ground = 26;
constexpr QSize printSize(32, 18);
constexpr int sameViewLimit = 4;

} // namespace

ContactSheet::Layout ContactSheet::Layout::forTake(int scenes, QSizeF viewport)
{
    Layout layout;
    int longSide = 480;
    if (scenes <= 10) {
        layout.rowsPerSheet = viewport.width() < viewport.height() ? 2 : 3;
    } else if (scenes <= 24) {
        layout.rowsPerSheet = 3;
        longSide = 352;
    } else {
        // Rounds up, so the scenes fit on at most 10 sheets: 25 scenes give 3 rows and 9 sheets,
        // 31 give 4 rows and 8 sheets.
        layout.rowsPerSheet = (scenes + 9) / 10;
        longSide = 256;
    }
    // For 8 scenes at 1920 x 1080 the scale is 480 / 1920 = 0.25 and the cell 480 x 270. The cast
    // truncates, so the short side of a very narrow viewport is kept at 1 or more.
    const double scale = longSide / std::max(viewport.width(), viewport.height());
    layout.cell = QSize(std::max(1, static_cast<int>(viewport.width() * scale)),
        std::max(1, static_cast<int>(viewport.height() * scale)));
    return layout;
}

ContactSheet::ContactSheet(const Layout& layout, int rows)
    : cell_(layout.cell)
    , image_(framesPerRow * layout.cell.width() + 2 * gap, rows * (layout.cell.height() + gap) - gap,
          QImage::Format_RGB888)
{
    // QImage is null when its memory cannot be allocated or a side is not positive, as with 0
    // rows, where the height is -4.
    if (image_.isNull())
        throw ExportError::noVideoTrack();
    image_.fill(QColor(ground, ground, ground));
}

void ContactSheet::draw(int row, int position, const QImage& frame)
{
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The frame is stretched to fill the cell whatever its proportions. With 480 x 270 cells, row
    // 1 and position 2 start at x 968 and y 274.
    const QRect target(position * (cell_.width() + gap), row * (cell_.height() + gap), cell_.width(), cell_.height());
    painter.drawImage(target, frame);
}

QByteArray ContactSheet::jpeg(int quality) const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(image_) || bytes.isEmpty())
        throw ExportError::noVideoTrack();
    return bytes;
}

std::optional<ViewPrint> ViewPrint::of(const QImage& frame)
{
    if (frame.isNull())
        return std::nullopt;
    QImage grey = frame.scaled(printSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .convertToFormat(QImage::Format_Grayscale8);
    // A failed scaling or conversion yields a null image, caught here so that sameView() can rely
    // on both prints having printSize.
    if (grey.size() != printSize)
        return std::nullopt;
    return ViewPrint(std::move(grey));
}

bool ViewPrint::sameView(const ViewPrint& other) const
{
    long total = 0;
    for (int y = 0; y < printSize.height(); ++y) {
        const uchar* a = grey_.constScanLine(y);
        const uchar* b = other.grey_.constScanLine(y);
        for (int x = 0; x < printSize.width(); ++x)
            total += std::abs(int(a[x]) - int(b[x]));
    }
    // Compares sums to avoid a division: the limit is 4 * 32 * 18 = 2304, so a total of 2303 is
    // the same view and 2304 is not.
    return total < static_cast<long>(sameViewLimit) * printSize.width() * printSize.height();
}

} // namespace kestrava
