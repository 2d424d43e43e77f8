// Draws two contact sheets for people to look at, into the folder given (the working folder by default):
// every backdrop, effect kind and caption style once (render-contact-sheet.png), and every film template at
// three moments (film-contact-sheet.png).
#include "SceneFixtures.h"
#include "model/EnumCases.h"
#include "render/FilmRenderer.h"
#include "render/FilmTimeline.h"
#include "render/VudovaScene.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

using namespace kestrava;
namespace fixture = kestrava::testing;

namespace {

QImage canvas(QSize size, QColor fill = Qt::transparent)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // QImage leaves the pixels of a new image uninitialised, so the fill has to come before any
    // painting.
    image.fill(fill);
    return image;
}

// A recorded frame in four coloured quarters.
QImage quarters()
{
    // With a different colour in each quarter, a flipped, mirrored or badly cropped page shows at
    // once in a tile.
    QImage frame = canvas({1440, 810});
    QPainter painter(&frame);
    painter.fillRect(0, 0, 720, 405, QColor(220, 30, 30));
    painter.fillRect(720, 0, 720, 405, QColor(30, 200, 60));
    painter.fillRect(0, 405, 720, 405, QColor(30, 60, 220));
    painter.fillRect(720, 405, 720, 405, QColor(240, 220, 40));
    return frame;
}

// Draws one tile per backdrop preset, three to a row. Effect kinds, caption styles and tints cycle
// by remainder, so each list appears whole only while there are at least as many presets as
// entries in it.
QImage sceneSheet()
{
    const auto presets = allCases<BackdropPreset>();
    const auto kinds = allCases<StepEffect::Kind>();
    const auto styles = allCases<CaptionStyle>();
    const auto tints = allCases<StepEffect::Tint>();
    const QSize tile(480, 270);
    // Adding 2 before dividing rounds the row count up: 9 presets give 3 rows, 10 give 4.
    QImage sheet = canvas({tile.width() * 3, tile.height() * int((presets.size() + 2) / 3)});
    QPainter sheetPainter(&sheet);
    const QImage page = quarters();
    for (size_t i = 0; i < presets.size(); ++i) {
        VudovaSettings settings;
        settings.captionStyle = styles[i % styles.size()];
        settings.frame = i % 3 == 2 ? BrowserFrame::dark : BrowserFrame::light;
        StepEffect e = fixture::effect(kinds[i % kinds.size()], 0.62, 0.45, QStringLiteral("Effect %1").arg(i));
        e.color = tints[i % tints.size()];
        DemoScript s = fixture::script(
            AspectRatio::landscape, {fixture::step(4, QStringLiteral("Caption on %1").arg(storedName(presets[i])), {e})});
        s.backdropPreset = presets[i];
        // The click at 1.9 comes just before 2, the moment the content and overlay are drawn at.
        const std::vector<InteractionEvent> live{
            {0, {500, 300}, false, std::nullopt}, {1.9, {520, 320}, true, std::nullopt}};
        const VudovaScene scene(s, settings, std::nullopt, {}, QSizeF(tile), i == 8, live);
        QImage image = canvas(tile);
        QPainter painter(&image);
        // The three passes share one painter and later ones cover earlier ones, so their order
        // matters.
        scene.drawUnderlay(painter);
        scene.drawContent(page, 2, painter);
        scene.drawOverlay(2, painter);
        painter.end();
        // Tiles fill row by row: index 7 goes to column 1, row 2, at (480, 540).
        sheetPainter.drawImage(QPoint(int(i % 3) * tile.width(), int(i / 3) * tile.height()), image);
    }
    return sheet;
}

InteractionEvent pointer(double at, QPointF point, bool clicked = false)
{
    InteractionEvent event;
    event.timestamp = at;
    event.cursorPoint = point;
    event.clicked = clicked;
    return event;
}

// Draws a row per template and a column per moment. Page, script and events are the same
// throughout, so rows differ by template alone.
QImage filmSheet()
{
    const auto templates = allCases<FilmTemplate>();
    const QSize cell(240, 135);
    const double moments[] = {0.2, 3.4, 8.2};
    QImage sheet = canvas({cell.width() * 3, cell.height() * int(templates.size())}, Qt::black);
    QImage live = canvas({640, 360}, QColor(248, 248, 250));
    {
        QPainter painter(&live);
        painter.fillRect(QRectF(0, 0, 640, 50), QColor(37, 69, 162));
        // The widths look irregular but repeat on every run: y = 80 gives 180 + 2960 % 360 = 260.
        // They stay below 540, so no bar reaches the right edge.
        for (int y = 80; y < 360; y += 24)
            painter.fillRect(QRectF(40, y, 180 + (y * 37) % 360, 10), QColor(60, 64, 80));
        painter.fillRect(QRectF(420, 240, 150, 44), QColor(159, 234, 222));
    }
    const QSizeF viewport = VudovaScene::referenceViewport(AspectRatio::landscape);
    // These fractions put the click on the button painted above, whose centre is at about 0.77 and
    // 0.73 of the page. Move both together.
    const QPointF button(viewport.width() * 0.78, viewport.height() * 0.73);
    // The events enclose all three moments, from 0 to 9, with the click 0.1 before the middle one.
    const std::vector<InteractionEvent> events{pointer(0, button * 0.5), pointer(3.3, button, true), pointer(9, button)};
    const DemoScript script
        = fixture::script(AspectRatio::landscape, {fixture::step(3), fixture::step(3), fixture::step(3)});
    Recording take;
    take.viewport = viewport;
    take.events = events;
    QPainter painter(&sheet);
    for (size_t index = 0; index < templates.size(); ++index) {
        const VudovaScene scene = fixture::scene(script, {}, QSizeF(cell), false, take);
        FilmStyle style;
        style.filmTemplate = templates[index];
        style.titles = false;
        const std::optional<FilmTimeline> film = FilmTimeline::make(style, script, events, true, {});
        const FilmRenderer renderer(scene, {});
        for (int column = 0; column < 3; ++column) {
            const QImage frame = renderer.image(live, scene, film, moments[column], true);
            painter.drawImage(QPoint(column * cell.width(), int(index) * cell.height()), frame);
        }
    }
    return sheet;
}

} // namespace

int main(int argc, char** argv)
{
    // Must precede the application object, which picks its platform when constructed; no display
    // is needed then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    // Both sheets are drawn while this list is built, before either is saved.
    for (const auto& [name, sheet] :
        {std::pair{QStringLiteral("render-contact-sheet.png"), sceneSheet()},
            std::pair{QStringLiteral("film-contact-sheet.png"), filmSheet()}}) {
        const QString path = folder.filePath(name);
        // Saving creates no folders, so a missing one ends the run here with exit code 1.
        if (!sheet.save(path)) {
            std::fprintf(stderr, "Could not write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s\n", qPrintable(path));
    }
    return 0;
}
