/*
 * Renders small frames with the film camera kernel and checks them pixel by pixel. A Block becomes
 * the flat float array the kernel reads, a Pictures holds the six images it samples, and onCpu and
 * onGpu feed the same pair to the two implementations. The earlier tests pin what the CPU path
 * draws in simple scenes; later ones use it as the reference for the GPU and for the vector loops,
 * with a small tolerance for rounding. The last test draws nothing and checks how a failed GPU
 * set-up is kept and reported.
 */
#include "render/FilmKernel.h"

#include "Pixels.h"
#include "model/ExportError.h"
#include "platform/gpu/GpuError.h"
#include "render/FilmGPU.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace kestrava;
using kestrava::testing::canvasImage;

namespace {

constexpr int W = 192;
constexpr int H = 108;

// The defaults give an opaque, centred pane seen straight on at zoom 1, showing the live picture
// because still is 0. Angles are in degrees; x and y are shares of the frame's width and height.
struct Panel {
    double yaw = 0, pitch = 0;
    double x = 0, y = 0, zoom = 1;
    double alpha = 1, exposure = 1, still = 0;
    int plate = 1;
    bool raised = false;
    QRectF region{0, 0, 150, 90};
};

// A frame's block built by hand: g[0]…g[7], then five entries per panel.
struct Block {
    // The bar's 8 rows match the strip that Pictures paints into chrome, so the two have to change
    // together.
    double bar = 8, radius = 3, shade = 0.3, blur = 0.6, sweep = 0.4, light = 0, intensity = 1;
    QPointF subject{75, 45};
    std::vector<Panel> panels;

    std::vector<float> values() const
    {
        // With a frame of 192 by 108, f is 1.32 × 192 = 253.44 and unit is 108 / 720 = 0.15.
        const double f = 1.32 * std::max(W, H);
        const double unit = std::min(W, H) / 720.0;
        // The header has to stay 32 floats long, because the panels start right behind it. The
        // panel count at index 13 must match the number of panels appended below.
        std::vector<float> g{W, H, float(f), float(unit), 150, 90, float(bar), float(radius), float(subject.x()),
            float(subject.y()), float(shade), float(blur), float(sweep), float(panels.size()), float(light),
            float(intensity), 0.05f, 0.1f, 0.9f, 0.8f, 0, 0, 1, 1, 0.2f, 0.2f, 0.5f, 0.5f, 0.1f, 0, 0.6f, 0.9f};
        for (const Panel& panel : panels) {
            // right and down become the pane's axes after the turn. Both have length one and they
            // are perpendicular: cy·sy·sp − sy·cy·sp = 0.
            const double cy = std::cos(panel.yaw * M_PI / 180), sy = std::sin(panel.yaw * M_PI / 180);
            const double cp = std::cos(panel.pitch * M_PI / 180), sp = std::sin(panel.pitch * M_PI / 180);
            // Zoom works through distance: at zoom 1 the pane stands at z = f and one of its units
            // covers one pixel. The floor of 0.3 keeps a zero or negative zoom from giving an
            // infinite or negative depth.
            const double z = f / std::max(panel.zoom, 0.3);
            const double right[3] = {cy, 0, -sy};
            const double down[3] = {sy * sp, cp, cy * sp};
            const QPointF mid = panel.region.center();
            // Twenty floats per panel. Multiplying the position by z / f cancels the perspective
            // division, so x = 0.1 moves the centre 19.2 pixels to the right whatever the zoom.
            g.insert(g.end(),
                {float(W * panel.x * z / f), float(H * panel.y * z / f), float(z), float(panel.alpha), float(right[0]),
                    float(right[1]), float(right[2]), float(panel.exposure), float(down[0]), float(down[1]),
                    float(down[2]), float(panel.still), float(mid.x()), float(mid.y()), float(panel.region.width()),
                    float(panel.region.height()), float(panel.plate), panel.raised ? 1.0f : 0.0f, 0, 0});
        }
        return g;
    }
};

QImage pattern(int width, int height, QColor ink, QColor paper)
{
    QImage image = canvasImage(width, height, paper);
    QPainter painter(&image);
    painter.setPen(QPen(ink, 1));
    // The right ends are ragged, cut by 14 pixels at y = 2 and by 11 at y = 7, so a picture read
    // at a shifted place shows up as a difference.
    for (int y = 2; y < height; y += 5)
        painter.drawLine(QPointF(3, y + 0.5), QPointF(width - 3 - (y * 7) % 19, y + 0.5));
    return image;
}

struct Pictures {
    QImage live = pattern(160, 90, QColor(20, 30, 60), QColor(245, 246, 250));
    QImage hero = pattern(160, 90, QColor(200, 40, 40), QColor(250, 220, 200));
    QImage left = canvasImage(80, 45, QColor(220, 30, 30));
    QImage right = canvasImage(80, 45, QColor(30, 30, 220));
    QImage stage;
    QImage chrome = canvasImage(W, H);

    Pictures()
    {
        stage = canvasImage(W, H);
        // Red grows with x and green with y, from (40, 60, 120) to (135, 167, 120), so a stage
        // pixel taken from the wrong place has the wrong colour.
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                stage.setPixel(x, y, qRgb(40 + x / 2, 60 + y, 120));
        QPainter painter(&chrome);
        painter.fillRect(QRectF((W - 150) / 2.0, (H - 90) / 2.0, 150, 8), QColor(230, 230, 232));
    }

    // The pointers lead into this object, so it has to outlive the call that uses them. They are
    // made on request, so a copy of Pictures hands out its own images.
    FilmKernelInputs inputs() const { return {&live, &hero, &left, &right, &stage, &chrome}; }
};

QImage onCpu(const Block& block, const Pictures& pictures)
{
    QImage out = canvasImage(W, H);
    const std::vector<float> values = block.values();
    filmCameraOnCpu(values, pictures.inputs(), out, 0, H);
    return out;
}

QImage onGpu(const Block& block, const Pictures& pictures)
{
    const FilmGPU& gpu = FilmGPU::shared().get();
    // The order is that of the inputs on the CPU: live, hero, left, right, stage, chrome. The
    // textures are passed by position, so both lists have to change together.
    const std::vector<GpuTexture> textures{gpu.upload(pictures.live), gpu.upload(pictures.hero),
        gpu.upload(pictures.left), gpu.upload(pictures.right), gpu.upload(pictures.stage), gpu.upload(pictures.chrome)};
    QImage out = canvasImage(W, H);
    const std::vector<float> values = block.values();
    gpu.device().run(gpu.kernel(), values, textures, out);
    return out;
}

// Share of pixels whose channels differ by more than `tolerance`.
double offShare(const QImage& a, const QImage& b, int tolerance)
{
    // Alpha is not compared, and b is read at a's coordinates, so it must be at least as large as
    // a.
    int off = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance
                || std::abs(qBlue(p) - qBlue(q)) > tolerance)
                ++off;
        }
    return double(off) / (a.width() * a.height());
}

Block tilted()
{
    Block block;
    block.panels.push_back({.yaw = 24, .pitch = 10, .x = 0.02, .zoom = 0.9});
    return block;
}

// Opaque panels over one another, the front one reaching past the screen's edge: the CPU draws a tile under an opaque
// page from that page alone, and a panel only within its reach.
Block opaqueDeck()
{
    // The list runs from back to front. The last pane's centre lies at 96 + 0.3 × 192 = 153.6,
    // which pushes its right side past column 192.
    Block block;
    block.panels = {{.yaw = 8, .x = -0.1, .y = 0.08, .zoom = 0.8, .still = 1, .plate = 2},
        {.yaw = -6, .pitch = 4, .x = 0.05, .zoom = 0.9, .still = 1, .plate = 3},
        {.yaw = 20, .pitch = -8, .x = 0.3, .zoom = 1.1}};
    return block;
}

// The `loops` draw the portable ones' frames from `pictures` within one level.
void expectLoopsAlike(FilmKernelLoops loops, const Pictures& pictures)
{
    std::vector<Block> blocks{tilted(), opaqueDeck(), Block{}};
    blocks.back().blur = 2.5;
    blocks.back().sweep = -0.2;
    blocks.back().panels = {{.yaw = -50, .pitch = -30, .zoom = 1.4, .still = 0.5},
        {.yaw = 10,
            .pitch = 5,
            .y = -0.05,
            .zoom = 1.5,
            .alpha = 0.9,
            .raised = true,
            .region = QRectF(40, 40, 60, 20)}};
    // The second width, 197, leaves five pixels after 24 groups of eight, while the block still
    // states 192.
    for (const int width : {W, W + 5}) {
        for (const Block& block : blocks) {
            const std::vector<float> values = block.values();
            QImage portable = canvasImage(width, H);
            filmCameraOnCpu(values, pictures.inputs(), portable, 0, H, FilmKernelLoops::portable);
            // The red fill makes a row that the bands leave out differ from the portable frame.
            QImage vector = canvasImage(width, H, Qt::red);
            // Bands start at rows 0, 7 … 105. The last one asks for rows up to 112 although the
            // image ends at 108, so the kernel has to stop at the image's end by itself.
            for (int row = 0; row < H; row += 7)
                filmCameraOnCpu(values, pictures.inputs(), vector, row, row + 7, loops);
            EXPECT_LE(kestrava::testing::maxDifference(portable, vector), 1)
                << int(loops) << " " << width << " " << pictures.live.width();
            EXPECT_NE(portable, pictures.stage);
        }
    }
}

} // namespace

TEST(FilmKernelTest, AFrameWithoutSurfacesIsTheStageAlone)
{
    const Pictures pictures;
    Block block;
    EXPECT_EQ(onCpu(block, pictures), pictures.stage.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

TEST(FilmKernelTest, SurfacesFacingAwayOrBehindTheCameraDrawNothingNotEvenAShadow)
{
    const Pictures pictures;
    Block away;
    // At 180 degrees right becomes (−1, 0, 0) while down stays (0, 1, 0), so the pane shows its
    // back. The shade keeps its default 0.3, so a shadow would alter the stage.
    away.panels.push_back({.yaw = 180});
    EXPECT_EQ(onCpu(away, pictures), pictures.stage);
    Block behind;
    behind.panels.push_back({.zoom = 1});
    std::vector<float> values = behind.values();
    // Index 34 is the third float behind the header, the first panel's z. It is negated here
    // because the zoom floor in values() keeps z positive.
    values[8 * 4 + 2] = -values[8 * 4 + 2];
    QImage out = canvasImage(W, H);
    filmCameraOnCpu(values, pictures.inputs(), out, 0, H);
    EXPECT_EQ(out, pictures.stage);
}

TEST(FilmKernelTest, APlainPanelShowsTheChromeBarAboveThePageAndTheLiveFrameBelow)
{
    const Pictures pictures;
    Block block;
    block.sweep = -1;
    block.shade = 0;
    block.blur = 0;
    block.panels.push_back({});
    const QImage out = onCpu(block, pictures);
    // The centred pane spans x 21…171, y 9…99; the bar takes its top 8 rows.
    EXPECT_TRUE(kestrava::testing::pixelNear(out, 96, 12, QColor(230, 230, 232), 3));
    // Inside the page: the live paper, not the stage.
    const QColor page = out.pixelColor(160, 70);
    // The stage is (120, 130, 120) at this point and the pattern's ink is darker still, so the
    // paper passes both thresholds and they do not.
    EXPECT_GT(page.blue(), 200);
    EXPECT_GT(page.red(), 200);
    // Outside the panel and its shadow reach the stage shows.
    EXPECT_EQ(out.pixel(1, 1), pictures.stage.pixel(1, 1));
}

TEST(FilmKernelTest, TheStillWeightMixesLiveAndPlateAndThePlateNumberPicksTheTexture)
{
    Pictures pictures;
    // Plain green replaces the striped picture, so the sampled pixel cannot fall on a line and the
    // strongest channel tells which source was drawn.
    pictures.live = canvasImage(160, 90, QColor(30, 220, 30));
    const auto centre = [&](double still, int plate) {
        Block block;
        block.sweep = -1;
        block.shade = 0;
        block.blur = 0;
        block.panels.push_back({.still = still, .plate = plate});
        return onCpu(block, pictures).pixelColor(96, 60);
    };
    const QColor live = centre(0, 2);
    const QColor left = centre(1, 2);
    const QColor right = centre(1, 3);
    const QColor other = centre(1, 7);
    const QColor half = centre(0.5, 3);
    EXPECT_GT(live.green(), 200);
    EXPECT_GT(left.red(), 180);
    EXPECT_LT(left.blue(), 80);
    EXPECT_GT(right.blue(), 180);
    EXPECT_LT(right.red(), 80);
    EXPECT_EQ(other, right);
    EXPECT_NEAR(half.red(), (live.red() + right.red()) / 2.0, 3);
}

TEST(FilmKernelTest, TheGpuAndTheCpuDrawTheSameFrames)
{
    const Pictures pictures;
    std::vector<std::pair<const char*, Block>> cases;
    cases.emplace_back("tilted", tilted());
    {
        Block block = tilted();
        block.light = 1;
        block.intensity = 0.4;
        // Inserting at the front keeps the tilted pane last and so on top; the panel inserted
        // second ends up at the very back.
        block.panels.insert(block.panels.begin(),
            {.yaw = -38, .pitch = 3, .x = -0.5, .zoom = 0.6, .alpha = 0.8, .exposure = 0.71, .still = 1, .plate = 2});
        block.panels.insert(block.panels.begin(),
            {.yaw = 38, .pitch = 3, .x = 0.5, .zoom = 0.6, .alpha = 0.8, .exposure = 0.71, .still = 1, .plate = 3});
        cases.emplace_back("side panels", block);
    }
    {
        Block block = tilted();
        block.panels.push_back({.yaw = 10,
            .pitch = 5,
            .y = -0.05,
            .zoom = 1.5,
            .alpha = 0.9,
            .raised = true,
            .region = QRectF(40, 40, 60, 20)});
        cases.emplace_back("raised", block);
    }
    {
        Block block;
        block.blur = 2.5;
        block.sweep = -0.2;
        block.panels.push_back({.yaw = -50, .pitch = -30, .zoom = 1.4, .still = 0.5});
        cases.emplace_back("grazing, blurred", block);
    }
    cases.emplace_back("opaque deck", opaqueDeck());
    for (const auto& [name, block] : cases) {
        const QImage cpu = onCpu(block, pictures);
        const QImage gpu = onGpu(block, pictures);
        // A share of 0.002 allows 41 of the 20736 pixels to differ by more than one level.
        EXPECT_LE(offShare(cpu, gpu, 1), 0.002) << name;
        EXPECT_LE(kestrava::testing::maxDifference(cpu, gpu), 3) << name;
        // Two frames showing the bare stage would agree as well, so the frame must also differ
        // from the stage.
        EXPECT_NE(cpu, pictures.stage) << name;
    }
}

// The AVX2 and AVX-512 loops against the portable ones, on the cases above (the deck's tiles under different pages
// side by side), on a result whose width is no multiple of
// eight (its last pixels lie past the block's screen), on rows cut in bands and on pages one and two texels wide,
// read past their edges everywhere.
TEST(FilmKernelTest, TheVectorLoopsDrawTheFramesOfThePortableOnesWithinOneLevel)
{
    if (fastestFilmKernelLoops() == FilmKernelLoops::portable)
        GTEST_SKIP() << "the processor runs the portable loops only";
    Pictures narrow;
    // Column 0 stays plain while column 1 changes from row to row, so a wrong neighbour or row
    // read at the edge becomes visible.
    narrow.live = canvasImage(2, 90, QColor(20, 30, 60));
    for (int y = 0; y < 90; ++y)
        narrow.live.setPixel(1, y, qRgb(250, 200 - 2 * y, 40));
    narrow.hero = canvasImage(1, 90);
    for (int y = 0; y < 90; ++y)
        narrow.hero.setPixel(0, y, qRgb(2 * y, 250 - y, 90));
    // The comparison below relies on the enumerators rising from portable through avx2 to avx512.
    for (const FilmKernelLoops loops : {FilmKernelLoops::avx2, FilmKernelLoops::avx512})
        if (loops <= fastestFilmKernelLoops())
            for (const Pictures& pictures : {Pictures{}, narrow})
                expectLoopsAlike(loops, pictures);
}

TEST(FilmGpuTest, AFailedCreationIsStoredAndNeverRetried)
{
    int opened = 0;
    // The factory counts its runs and fails with a GpuError, which get() has to turn into an
    // ExportError that does not repeat the cause, "no display".
    const FilmGPU::Outcome outcome([&opened]() -> std::shared_ptr<GpuDevice> {
        ++opened;
        throw GpuError(GpuError::Kind::unavailable, "no display");
    });
    for (int i = 0; i < 3; ++i) {
        try {
            outcome.get();
            FAIL() << "made GPU objects";
        } catch (const ExportError& error) {
            EXPECT_EQ(error.kind(), ExportError::Case::cannotStart);
            EXPECT_EQ(error.sentence(),
                "Could not start the export: Camera templates require OpenGL 4.3. Select "
                "Original to use a flat frame.");
        }
        // No GPU device at all: films draw on the CPU instead.
        EXPECT_EQ(outcome.available(), nullptr);
    }
    EXPECT_EQ(opened, 1);
}
