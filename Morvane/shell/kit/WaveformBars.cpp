/*
 * Turns music levels into bars laid out over the length of a video. bars() takes the spacing from
 * the canvas width, maps each bar's place to a time in the video, then to a time in the looping
 * music, and reads the level there; path() joins the result for drawing. Nothing is stored between
 * calls.
 */
#include "shell/kit/WaveformBars.h"

#include <algorithm>
#include <cmath>

namespace kestrava {

int WaveformBars::binCount(double musicSeconds)
{
    // Not-a-number and infinity must not reach the cast to int. Past this check, 10 s gives 720
    // bins, while 5 s gives 360, raised to 512.
    if (!std::isfinite(musicSeconds) || musicSeconds <= 0)
        return fewestBins;
    return int(std::clamp(std::floor(musicSeconds * perSecond), double(fewestBins), double(mostBins)));
}

WaveformBars::Spacing WaveformBars::spacing(double width)
{
    // A width of 1000 keeps the step at 2.6 and gives 384 bars; beyond 10400 the step widens
    // instead, which holds the count to 4000.
    const double step = std::max(width / mostBars, narrowestStep);
    const double count = std::floor(width / step);
    return {step, int(std::clamp(count, 1.0, double(mostBars)))};
}

double WaveformBars::overlap(double music, double video)
{
    return music + 0.1 < video ? std::min(music * 0.25, 0.35) : 0.0;
}

double WaveformBars::musicTime(double time, double music, double video)
{
    if (time < music)
        return time;
    // With 10 s of music under a 30 s video the overlap is 0.35 and each later pass lasts 9.65 s,
    // so video time 12 plays music time 0.35 + 2 = 2.35.
    const double o = overlap(music, video);
    const double pass = music - o;
    return pass > 0 ? o + std::fmod(time - music, pass) : 0.0;
}

std::vector<QRectF> WaveformBars::bars(const std::vector<float>& levels, QSizeF size, double music, double video)
{
    const double width = size.width();
    const double height = size.height();
    // The negated comparisons also turn away not-a-number, which would pass a plain "<= 0" test.
    if (levels.empty() || !(width > 0) || !(music > 0))
        return {};
    const Spacing across = spacing(width);
    const auto last = qsizetype(levels.size()) - 1;
    std::vector<QRectF> made;
    made.reserve(std::size_t(across.count));
    for (int i = 0; i < across.count; ++i) {
        const double t = video * i / across.count;
        const double u = musicTime(t, music, video);
        // The clamp keeps the index valid when the time falls on or past the end of the music.
        const auto k = std::clamp(qsizetype(std::floor(u / music * double(levels.size()))), qsizetype(0), last);
        // Level 1 leaves 2 points free above and below. Silence still shows as a bar 1.5 high.
        const double h = std::max((height - 4) * double(levels[std::size_t(k)]), 1.5);
        made.emplace_back(across.step * i, (height - h) / 2, barWidth, h);
    }
    return made;
}

QPainterPath WaveformBars::path(const std::vector<QRectF>& bars)
{
    QPainterPath all;
    for (const QRectF& bar : bars)
        all.addRoundedRect(bar, 0.8, 0.8);
    return all;
}

} // namespace kestrava
