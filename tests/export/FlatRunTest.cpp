#include "export/FlatRun.h"

#include "render/Pixels.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace kestrava {
namespace {

// A resting camera over a page with a moving, clicking pointer, captions and effects that come and go.
VudovaScene busyScene(QSizeF canvas = {960, 540})
{
    std::vector<InteractionEvent> events;
    for (int i = 0; i < 300; ++i)
        events.push_back({i / 60.0, {300 + i * 2.5, 300 + 160 * std::sin(i / 30.0)}, i % 50 == 25, std::nullopt});
    DemoScript script;
    script.url = QUrl(QStringLiteral("https://shop.example.com/"));
    const auto step = [](double duration, std::optional<QString> caption, StepEffect::Kind kind) {
        DemoStep s;
        s.duration = duration;
        s.caption = std::move(caption);
        StepEffect effect;
        effect.kind = kind;
        effect.x = 0.3;
        effect.y = 0.4;
        effect.text = QStringLiteral("Fast checkout");
        s.effects.push_back(effect);
        return s;
    };
    script.steps = {step(1, QStringLiteral("Open the cart"), StepEffect::Kind::badge),
        step(1, QStringLiteral("Pick a plan"), StepEffect::Kind::title), step(1, std::nullopt, StepEffect::Kind::arrow),
        step(1, QStringLiteral("Pay"), StepEffect::Kind::spotlight),
        step(1, QStringLiteral("Done"), StepEffect::Kind::outline)};
    Recording take;
    take.viewport = {720, 405};
    take.events = events;
    return VudovaScene(script, VudovaSettings{}, take, {}, canvas, true, {});
}

QImage page()
{
    QImage image(720, 405, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor(240, 240, 236));
    for (int i = 0; i < 12; ++i)
        painter.fillRect(40 + i * 55, 30 + (i * 37) % 300, 40, 60, QColor::fromHsv(i * 30, 200, 220));
    return image;
}

struct Drawn {
    QImage frame;
    std::optional<QRect> changed;
};

std::vector<Drawn> run(const VudovaScene& scene, const QImage& underlay, const std::vector<double>& times)
{
    QImage canvas(underlay.size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<Drawn> drawn;
    drawFlatRun(scene, underlay, page(), times, canvas, [&](const QImage& frame, const std::optional<QRect>& changed) {
        drawn.push_back({frame.copy(), changed});
    });
    return drawn;
}

void everyFrameIsTheFrameDrawnAlone(const VudovaScene& scene, QSize size)
{
    const QImage underlay = flatUnderlay(scene, size);
    for (double t = 0; t < 5; t += 0.1) {
        const std::vector<double> times{t, t + 1 / 60.0, t + 2 / 60.0, t + 3 / 60.0};
        ASSERT_TRUE(scene.framesPageAlike(t, times.back()));
        const std::vector<Drawn> drawn = run(scene, underlay, times);
        ASSERT_EQ(drawn.size(), times.size());
        EXPECT_FALSE(drawn.front().changed);
        for (size_t i = 1; i < times.size(); ++i) {
            const std::vector<Drawn> alone = run(scene, underlay, {times[i]});
            ASSERT_EQ(alone.size(), 1u);
            // The overlay clipped to the changed part may round an edge pixel otherwise.
            EXPECT_LE(testing::maxDifference(drawn[i].frame, alone.front().frame), 2)
                << "at " << times[i] << " after " << t;
            // Outside what it reports changed, a frame is the run's first.
            ASSERT_TRUE(drawn[i].changed);
            QImage outside = drawn[i].frame.copy();
            {
                QPainter painter(&outside);
                painter.setCompositionMode(QPainter::CompositionMode_Source);
                painter.drawImage(drawn[i].changed->topLeft(), drawn.front().frame.copy(*drawn[i].changed));
            }
            EXPECT_EQ(outside, drawn.front().frame) << "at " << times[i] << " after " << t;
        }
    }
}

TEST(FlatRunTest, EveryFrameOfARunIsTheFrameDrawnAlone)
{
    // A scene drawn at its own size, and one with odd sides drawn without its last column and row, as a movie's even
    // sides cut it: the overlay's changes, which reach the scene's edges, stay within the frame.
    for (const QSizeF sceneSize : {QSizeF(960, 540), QSizeF(961, 541)})
        everyFrameIsTheFrameDrawnAlone(busyScene(sceneSize), {960, 540});
}

} // namespace
} // namespace kestrava