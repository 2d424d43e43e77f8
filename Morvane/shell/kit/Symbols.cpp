/*
 * Turns a symbol's name into a tinted square pixmap and draws it. Painting fits a whole-number
 * side to the box and asks pixmap, which looks the name up in the table, tries the shared pixmap
 * cache and only on a miss renders the picture. Rendering draws either a compiled-in SVG or a path
 * filled in black, crosses it out if the entry says so, and the result goes to keepTinted together
 * with the tint and the cache key.
 */
#include "shell/kit/Symbols.h"

#include "shell/kit/Paint.h"
#include "shell/kit/SymbolPaths.h"

#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace kestrava {

namespace {

// A symbol: a picture of the theme (its name without "-symbolic"), or a drawn shape when `theme` is empty;
// `slashed` crosses the picture out.
struct Entry {
    const char* name;
    // Must point to a string, even an empty one, because render reads its first character to
    // choose between the two sources.
    const char* theme;
    bool slashed = false;
};

// The table is searched from the top and the first match wins, so a second entry with the same
// name would never be used. An entry with an empty theme needs a branch for its name in
// drawnSymbol, otherwise it renders as a blank picture. Several names may share one theme picture,
// as "mic" and "mic.fill" do.
constexpr std::array entries{
    Entry{"chevron.down", "pan-down"},
    Entry{"chevron.up", "pan-up"},
    Entry{"chevron.left", "pan-start"},
    Entry{"chevron.right", "pan-end"},
    Entry{"play.fill", "media-playback-start"},
    Entry{"pause.fill", "media-playback-pause"},
    Entry{"stop.fill", "media-playback-stop"},
    Entry{"forward.end.fill", "media-skip-forward"},
    Entry{"backward.end.fill", "media-skip-backward"},
    Entry{"forward", "media-seek-forward"},
    Entry{"repeat", "media-playlist-repeat"},
    Entry{"speaker.wave.2", "audio-volume-medium"},
    Entry{"speaker.slash", "audio-volume-muted"},
    Entry{"music.note", "audio-x-generic"},
    Entry{"music.note.slash", "audio-x-generic", true},
    Entry{"mic", "audio-input-microphone"},
    Entry{"mic.fill", "audio-input-microphone"},
    Entry{"video", "camera-video"},
    Entry{"video.slash", "camera-disabled"},
    Entry{"eye", "view-reveal"},
    Entry{"eye.slash", "view-conceal"},
    Entry{"checkmark", "object-select"},
    Entry{"xmark", "window-close"},
    Entry{"exclamationmark.triangle", "dialog-warning"},
    Entry{"exclamationmark.triangle.fill", "dialog-warning"},
    Entry{"info.circle", "help-about"},
    Entry{"arrow.right", "go-next"},
    Entry{"arrow.up", "go-up"},
    Entry{"arrow.clockwise", "view-refresh"},
    Entry{"arrow.counterclockwise", "object-rotate-left"},
    Entry{"arrow.down.to.line", "document-save"},
    Entry{"arrow.down.right.and.arrow.up.left", "view-restore"},
    Entry{"arrow.up.left.and.arrow.down.right", "view-fullscreen"},
    Entry{"arrow.uturn.backward", "edit-undo"},
    Entry{"arrow.uturn.forward", "edit-redo"},
    Entry{"square.and.arrow.up", "send-to"},
    Entry{"text.alignleft", "format-justify-left"},
    Entry{"list.bullet.indent", "format-indent-more"},
    Entry{"line.3.horizontal", "list-drag-handle"},
    Entry{"doc.on.doc", "edit-copy"},
    Entry{"square.on.square", "edit-copy"},
    Entry{"captions.bubble", "media-view-subtitles"},
    Entry{"character.bubble", "preferences-desktop-locale"},
    Entry{"wifi.exclamationmark", "network-wireless-no-route"},
    Entry{"sun.max", "weather-clear"},
    Entry{"moon", "weather-clear-night"},
    Entry{"rectangle.and.pencil.and.ellipsis", "document-edit"},
    Entry{"pencil", "document-edit"},
    Entry{"pencil.line", "document-edit"},
    Entry{"folder", "folder"},
    Entry{"link", ""},
    Entry{"plus", "list-add"},
    Entry{"minus", "list-remove"},
    Entry{"scissors", "edit-cut"},
    Entry{"trash", "user-trash"},
    Entry{"clock", "preferences-system-time"},
    Entry{"keyboard", "input-keyboard"},
    Entry{"photo", "image-x-generic"},
    Entry{"paintpalette", "preferences-color"},
    Entry{"scope", "find-location"},
    Entry{"textformat", "format-text-rich"},
    Entry{"film", ""},
    Entry{"x.logo", ""},
    Entry{"checkmark.circle.fill", ""},
    Entry{"xmark.circle.fill", ""},
    Entry{"record.circle", ""},
    Entry{"plus.magnifyingglass", ""},
    Entry{"minus.magnifyingglass", ""},
    Entry{"globe", ""},
    Entry{"text.bubble", ""},
    Entry{"bolt", ""},
    Entry{"film.stack", ""},
    Entry{"play.rectangle", ""},
    Entry{"rectangle.stack", ""},
    Entry{"rectangle", ""},
    Entry{"rectangle.portrait", ""},
    Entry{"rectangle.dashed", ""},
    Entry{"square", ""},
    Entry{"square.on.square.dashed", ""},
    Entry{"plus.square.on.square", ""},
    Entry{"circle", ""},
    Entry{"circle.fill", ""},
    Entry{"circle.dotted", ""},
    Entry{"aspectratio", ""},
    Entry{"viewfinder", ""},
    Entry{"waveform", ""},
    Entry{"arrow.up.right", ""},
    Entry{"arrow.down.right", ""},
    Entry{"arrow.up.and.down", ""},
    Entry{"point.topleft.down.to.point.bottomright.curvepath", ""},
    Entry{"wand.and.stars", ""},
    Entry{"text.quote", ""},
    Entry{"text.badge.plus", ""},
    Entry{"tag", ""},
    Entry{"slider.horizontal.3", ""},
    Entry{"cursorarrow", ""},
    Entry{"cursorarrow.rays", ""},
    Entry{"cursorarrow.click", ""},
    Entry{"macwindow", ""},
};

const Entry* find(QStringView name)
{
    const auto found = std::find_if(
        entries.begin(), entries.end(), [name](const Entry& e) { return name == QLatin1String(e.name); });
    // The pointer refers to the constant table, so it stays valid for the whole run.
    return found == entries.end() ? nullptr : &*found;
}

// Crosses `picture` out from its top left to its bottom right, with a gap on either side of the stroke.
void slash(QImage& picture)
{
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // Scaled so that the stroke below can be given in the 16 by 16 units of the drawn shapes,
    // whatever the picture's size.
    p.scale(picture.width() / 16.0, picture.height() / 16.0);
    QPen pen(Qt::black, 3.6, Qt::SolidLine, Qt::RoundCap);
    p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    p.setPen(pen);
    p.drawLine(QPointF(1.5, 1.5), QPointF(14.5, 14.5));
    pen.setWidthF(1.5);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The painter holds its own copy of the pen, so the new width counts only once the pen is set
    // again.
    p.setPen(pen);
    p.drawLine(QPointF(1.5, 1.5), QPointF(14.5, 14.5));
}

QImage render(const Entry& entry, int pixels)
{
    QImage picture(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, and the drawing covers only part of it.
    picture.fill(Qt::transparent);
    {
        // This painter must end before slash opens its own on the same image, since a paint device
        // takes one active painter at a time; the inner block sees to that.
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        if (*entry.theme) {
            QSvgRenderer svg(QStringLiteral(":/symbols/%1.svg").arg(QLatin1String(entry.theme)));
            svg.render(&p, QRectF(0, 0, pixels, pixels));
        } else {
            p.scale(pixels / 16.0, pixels / 16.0);
            p.fillPath(drawnSymbol(QString::fromLatin1(entry.name)), Qt::black);
        }
    }
    if (entry.slashed)
        slash(picture);
    return picture;
}

} // namespace

const QStringList& Symbols::names()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const QStringList all = [] {
        QStringList names;
        for (const Entry& e : entries)
            names << QLatin1String(e.name);
        return names;
    }();
    return all;
}

bool Symbols::contains(QStringView name)
{
    return find(name) != nullptr;
}

QPixmap Symbols::pixmap(QStringView name, int side, const QColor& tint, qreal devicePixelRatio)
{
    const Entry* entry = find(name);
    // Written as a negated comparison so that a ratio that is not a number is turned away along
    // with zero and negative ones.
    if (!entry || side <= 0 || !(devicePixelRatio > 0))
        return {};
    // Made in one go: the views look symbols up many times a frame.
    std::array<char, 96> text{};
    // An opaque black "eye" of side 16 at ratio 2 gives "kestrava.symbol:eye:16:ff000000:2". The
    // text is cut at 95 characters, and the ratio comes last, so a very long name would let
    // pictures of different ratios share a key. The longest name in the table has 49 characters,
    // which leaves room.
    std::snprintf(text.data(), text.size(), "kestrava.symbol:%s:%d:%08x:%g", entry->name, side, tint.rgba(),
        double(devicePixelRatio));
    const QString key = QString::fromLatin1(text.data());
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;
    // Rounded up so that the picture has enough pixels at fractional ratios: side 15 at 1.25 needs
    // 18.75 and gets 19.
    QImage picture = render(*entry, std::max(1, static_cast<int>(std::ceil(side * devicePixelRatio))));
    return keepTinted(std::move(picture), tint, devicePixelRatio, key);
}

void Symbols::paint(QPainter& painter, const QRectF& box, QStringView name, const QColor& tint)
{
    // A whole side matches the integer that pixmap takes and keeps the number of cached sizes low
    // while a box changes by fractions.
    const double side = std::floor(std::min(box.width(), box.height()));
    if (side < 1)
        return;
    const QPixmap picture = pixmap(name, static_cast<int>(side), tint, painter.device()->devicePixelRatioF());
    const QPointF corner(box.center().x() - side / 2, box.center().y() - side / 2);
    // Whole coordinates keep the picture from being smeared between pixels at whole ratios. A box
    // of 20 by 15.6 at the origin gives side 15 and the corner (2.5, 0.3), which becomes (3, 0).
    painter.drawPixmap(QPointF(std::round(corner.x()), std::round(corner.y())), picture);
}

} // namespace kestrava
