/*
 * Builds the camera state of one film frame and flattens it into floats for the kernel. The
 * constructor takes the pose from the choreography, finds the subject, places the live panel and
 * adds still panels behind it and possibly a raised one in front. Each step uses earlier results:
 * the raised panel is placed relative to the finished live panel. The push order is also a
 * contract, since project() looks for the raised panel at the end of the list and for the live one
 * at primary. uniforms() only reads the finished frame.
 */
#include "render/FilmFrame.h"

#include "render/Easing.h"
#include "render/FilmTimeline.h"
#include "render/FilmTitle.h"
#include "render/VudovaScene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kestrava {

namespace {

FilmVector operator+(FilmVector a, FilmVector b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
FilmVector operator*(FilmVector a, double k)
{
    return {a.x * k, a.y * k, a.z * k};
}

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180;
}

// The axes of a panel turned by yaw, then pitch, then roll (degrees): Ry · Rx · Rz.
std::pair<FilmVector, FilmVector> axes(double yaw, double pitch, double roll)
{
    // Returns the right and down vectors; a flat panel needs no third axis. Zero angles give (1,
    // 0, 0) and (0, 1, 0). A positive yaw makes right.z negative, which brings the right edge
    // nearer.
    const double cy = std::cos(radians(yaw)), sy = std::sin(radians(yaw));
    const double cp = std::cos(radians(pitch)), sp = std::sin(radians(pitch));
    const double cr = std::cos(radians(roll)), sr = std::sin(radians(roll));
    return {{cr * cy + sr * sy * sp, sr * cp, sr * cy * sp - cr * sy},
        {cr * sy * sp - sr * cy, cr * cp, sr * sy + cr * cy * sp}};
}

FilmSurface panel(double yaw, double pitch, double roll, FilmVector origin, QRectF region)
{
    FilmSurface surface;
    std::tie(surface.right, surface.down) = axes(yaw, pitch, roll);
    surface.origin = origin;
    surface.region = region;
    return surface;
}

// The focus of the camera at one time, in pane coordinates.
struct Focus {
    // The references point at the constructor's arguments and locals, so a Focus must not outlive
    // that call.
    const VudovaScene& scene;
    const FilmTimeline& film;
    FilmTemplate inForce;
    const FilmTimeline::Moment& moment;
    QRectF content;

    // inForce and moment belong to the frame being drawn, not to u. Samples at neighbouring times
    // and at the hero time thus follow the frame's rule, while the plan is looked up at u.
    QPointF at(double u) const
    {
        const CameraState state = scene.camera().state(u);
        const QSizeF viewport = scene.viewport();
        const auto pointer = scene.cursor().position(u, scene.settings().smoothFollow);
        const auto pointerRule = [&]() -> QPointF {
            if ((!film.contacts.empty() || inForce == FilmTemplate::follow) && pointer && viewport.width() > 0
                && viewport.height() > 0)
                return {pointer->x() / viewport.width(), pointer->y() / viewport.height()};
            return state.focus;
        };
        const auto clickRule = [&]() -> QPointF {
            if (!film.contacts.empty() && moment.contactReach > 0 && viewport.width() > 0 && viewport.height() > 0)
                if (const auto click = scene.cursor().nearestClick(u, 1.0))
                    return {click->cursorPoint.x() / viewport.width(), click->cursorPoint.y() / viewport.height()};
            return pointerRule();
        };
        const auto choose = [&]() -> QPointF {
            const auto& plan = film.shots[std::size_t(film.sceneAt(u))];
            if (!plan)
                return inForce == FilmTemplate::loupe || inForce == FilmTemplate::lift ? clickRule() : pointerRule();
            // Locked ranges are tested before the plan's aim and therefore win over it; both ends
            // count as inside.
            for (const auto& [lo, hi] : scene.camera().locked())
                if (lo <= u && u <= hi)
                    return state.focus;
            // The plan's aim holds only while no click lies within 0.48 s. An aim outside the
            // visible window gives way to the camera's focus.
            if (inForce != FilmTemplate::follow && !scene.cursor().nearestClick(u, 0.48)) {
                const QRectF view = state.window();
                const QPointF aim(plan->x, plan->y);
                return view.contains(aim) ? aim : state.focus;
            }
            return clickRule();
        };
        // The max calls keep each upper bound from falling below its lower one, which std::clamp
        // requires, for example with an empty content rectangle.
        const QPointF mapped = state.map(choose(), content);
        return {std::clamp(mapped.x(), 0.0, std::max(content.right(), 0.0)),
            std::clamp(mapped.y(), content.top(), std::max(content.bottom(), content.top()))};
    }
};

} // namespace

FilmVector FilmSurface::world(QPointF pane) const
{
    // Offsets count from the centre of the region, so origin is where that centre lies: a pane
    // point 10 to its right is origin + 10 · right.
    const QPointF mid = region.center();
    return origin + right * (pane.x() - mid.x()) + down * (pane.y() - mid.y());
}

QPointF FilmFrame::project(FilmVector point) const
{
    // The floor of 1 avoids dividing by zero and keeps points behind the camera from being
    // mirrored. With canvas width 1000, focal 1320, x = 100 and z = 1320 the result is 500 + 100 =
    // 600.
    const double depth = std::max(point.z, 1.0);
    return {canvas.width() / 2 + focal * point.x / depth, canvas.height() / 2 + focal * point.y / depth};
}

QPointF FilmFrame::project(QPointF pane) const
{
    // The constructor adds the live panel unconditionally, so back() is valid. Points the raised
    // panel doesn't show are projected through the live one.
    const FilmSurface& last = surfaces.back();
    const FilmSurface& used = last.raised && last.region.contains(pane) ? last : surfaces[std::size_t(primary)];
    return project(used.world(pane));
}

FilmFrame::FilmFrame(const VudovaScene& scene, const FilmTimeline& film, double t)
    : canvas(scene.canvas())
    , focal(1.32 * std::max(scene.canvas().width(), scene.canvas().height()))
{
    const double W = canvas.width(), H = canvas.height(), f = focal;
    const FilmTimeline::Moment m = film.moment(t);
    const bool portrait = W < H;
    const FilmTemplate inForce = film.templateAt(m.shot);
    FilmShot pose = film.choreography(m, portrait);
    // In portrait the two panels are stacked instead of set side by side: the sideways offset
    // becomes vertical and the turn becomes a pitch. This must come before shot is stored and the
    // panels are built.
    if (inForce == FilmTemplate::contrast && portrait) {
        const double sideways = pose.x;
        pose.yaw = 0;
        pose.pitch = -12 * pose.layers;
        pose.zoom = 1 - 0.45 * pose.layers;
        pose.x = 0;
        pose.y = sideways;
    }
    shot = pose;

    const QRectF window = scene.windowRect();
    const QRectF pane(0, 0, window.width(), window.height());
    const QRectF content = scene.contentRect().translated(-window.topLeft());

    const std::map<int, double> plates = film.plateTimes();
    // A plate without a time of its own takes the crop of the current frame.
    for (int plate = 1; plate <= 3; ++plate) {
        const auto found = plates.find(plate);
        plateCrops[std::size_t(plate - 1)] = scene.camera().state(found != plates.end() ? found->second : t).window();
    }

    double mix = inForce == FilmTemplate::contrast ? 0 : m.openingRamp;
    // The ending blends into the still, but leaves 0.25 s live after the last contact. With a
    // total of 10 s and a contact at 9.4 s, v is 0.35, so the blend runs from 9.65 to 10 s. If
    // 0.19 s or less remains, it is dropped.
    if (inForce == FilmTemplate::replay && film.opening > 0) {
        const double total = film.total();
        const double v = std::min(total - (film.contacts.empty() ? 0 : film.contacts.back()) - 0.25, 0.54);
        if (v > 0.19)
            mix = std::max(mix, smootherstep(1 - (total - m.time) / v));
    }

    const Focus focus{scene, film, inForce, m, content};
    const QPointF f0 = focus.at(t);
    const QPointF before = focus.at(std::max(t - 0.16, 0.0));
    const QPointF after = focus.at(std::min(t + 0.16, film.total()));
    const QPointF fh = mix > 0 ? focus.at(film.heroTime) : f0;
    // Without a contact pulse the subject is 54% the current focus and 23% each of the focus 0.16
    // s before and after, which calms jitter. At a full pulse q is 0 and the exact focus is used.
    const double q = (1 - m.contactPulse) * 0.23;
    subject = (f0 + (before + after - 2 * f0) * q) * (1 - mix) + fh * mix;

    // The live panel.
    const double z = f / std::max(pose.zoom, 0.3);
    // Depth is f / zoom, so an unturned panel at zoom 1 shows one pane point per canvas point.
    // Multiplying the offset by z / f cancels the perspective: pose.x = 0.1 on a 1280 wide canvas
    // moves the centre 128 to the right at any depth.
    FilmSurface live = panel(pose.yaw, pose.pitch, pose.roll, {W * pose.x * z / f, H * pose.y * z / f, z}, pane);
    // Shifts the panel in x and y only. The subject's depth stays as it was, so a single step puts
    // it on the target.
    const auto moveSubjectTo = [&](FilmSurface& surface, QPointF target) {
        const FilmVector at = surface.world(subject);
        surface.origin.x += (target.x() - W / 2) * at.z / f - at.x;
        surface.origin.y += (target.y() - H / 2) * at.z / f - at.y;
    };
    const double intensity = film.style.intensity;
    // Contrast keeps the offsets of its pose, because its mirror panel is placed from the same
    // numbers.
    if (inForce != FilmTemplate::contrast && intensity > 0) {
        const auto title = film.title(t);
        const double g = title ? intensity * title->weight : 0;
        const bool cinematic = !portrait && title && title->goal == FilmGoal::cinematic;
        const QPointF target
            = cinematic ? QPointF(W * (0.5 + 0.2 * g), H * 0.5) : QPointF(W * 0.5, H * (0.5 - 0.1 * g));
        const QPointF seen = project(live.world(subject));
        const double I = std::min(3 * intensity, 1.0);
        const double x = std::clamp(seen.x() + pose.aim * (target.x() - seen.x()),
            W * (0.09 * I + (cinematic ? 0.45 * g : 0)), W * (1 - 0.09 * I));
        const double y = std::clamp(seen.y() + pose.aim * (target.y() - seen.y()), H * 0.1 * I,
            H * (1 - 0.16 * I - (cinematic ? 0 : 0.24 * g)));
        moveSubjectTo(live, {x, y});
    }

    if (pose.layers > 0.001) {
        const double layers = pose.layers;
        switch (inForce) {
        case FilmTemplate::contrast: {
            FilmSurface mirror = panel(-pose.yaw, -pose.pitch, 0, {-W * pose.x * z / f, -H * pose.y * z / f, z}, pane);
            mirror.alpha = layers;
            mirror.still = 1;
            mirror.plate = 1;
            surfaces.push_back(mirror);
            break;
        }
        case FilmTemplate::carousel:
        case FilmTemplate::gallery:
            // As layers grows from 0 to 1, the side panels slide in from 0.76 to 0.56 of the
            // canvas and come closer. They are opaque from layers = 1/3.
            for (const double sigma : {-1.0, 1.0}) {
                const double spread = 0.76 - 0.2 * layers;
                const double depth = f / std::max(0.57 + 0.09 * layers, 0.3);
                const QPointF offset
                    = portrait ? QPointF(0, pose.y + spread * sigma) : QPointF(pose.x + spread * sigma, 0);
                FilmSurface side = panel(portrait ? 0 : -38 * sigma, portrait ? 32 * sigma : 3, 0,
                    {W * offset.x() * depth / f, H * offset.y() * depth / f, depth}, pane);
                side.alpha = std::min(3 * layers, 1.0);
                side.exposure = 0.71;
                side.still = 1;
                side.plate = sigma < 0 ? 2 : 3;
                surfaces.push_back(side);
            }
            break;
        case FilmTemplate::stack:
        case FilmTemplate::rush:
            // The farther card, k = 2, has to be pushed first so that the nearer one covers it. It
            // is also smaller and darker, with exposure 0.6 against 0.8.
            for (const int k : {2, 1}) {
                const bool stack = inForce == FilmTemplate::stack;
                const double dx = stack ? 0.088 : -0.084, dy = stack ? 0.079 : 0.043;
                const double depth = f / std::max(pose.zoom * (1 - 0.09 * k), 0.3);
                const QPointF offset(pose.x + dx * layers * k, pose.y - dy * layers * k);
                FilmSurface deck = panel(pose.yaw + 2.4 * layers * k, pose.pitch, pose.roll,
                    {W * offset.x() * depth / f, H * offset.y() * depth / f, depth}, pane);
                deck.alpha = std::min(3 * layers, 1.0);
                deck.exposure = 1 - 0.2 * k;
                deck.still = 1;
                deck.plate = k + 1;
                surfaces.push_back(deck);
            }
            break;
        default:
            break;
        }
    }

    live.exposure = 1 - 0.21 * pose.lift;
    live.still = mix;
    // Must be read before the push: the index is the number of panels behind, for example 1 for
    // contrast with its mirror and 0 without extra panels.
    primary = int(surfaces.size());
    surfaces.push_back(live);

    if (pose.lift > 0.002) {
        const double lift = pose.lift;
        const bool liftTemplate = inForce == FilmTemplate::lift;
        const double Wc = content.width(), Hc = content.height();
        const bool tall = Wc < Hc;
        const auto click = scene.cursor().nearestClick(t, 1.0);
        // Fallback size as a share of the content, kept when the click's target rectangle can't be
        // used.
        QSizeF size = click ? QSizeF(Wc
                              * (tall                ? 0.74
                                      : liftTemplate ? 0.39
                                                     : 0.31),
                          Hc * (tall ? 0.135 : 0.19))
                            : QSizeF(Wc
                                    * (tall                ? 0.63
                                            : liftTemplate ? 0.43
                                                           : 0.3),
                                Hc
                                    * (tall                ? 0.22
                                            : liftTemplate ? 0.35
                                                           : 0.25));
        QPointF centre = subject;
        const QSizeF viewport = scene.viewport();
        if (click && click->targetRect && !click->targetRect->isEmpty()
            && click->targetRect->contains(click->cursorPoint) && viewport.width() > 0 && viewport.height() > 0) {
            const CameraState state = scene.camera().state(t);
            const QRectF target = *click->targetRect;
            const QPointF a = state.map({target.left() / viewport.width(), target.top() / viewport.height()}, content);
            const QPointF b
                = state.map({target.right() / viewport.width(), target.bottom() / viewport.height()}, content);
            const QRectF mapped = QRectF(a, b).normalized();
            // Targets that miss the subject or cover much of the page keep the fallback. On
            // content of 1000 × 600, a 100 × 30 button gets a pad of 23.4 and becomes 180 × 76.8,
            // the width coming from the 18% minimum.
            if (mapped.contains(subject) && mapped.width() < 0.75 * Wc && mapped.height() < 0.45 * Hc) {
                const double pad = 0.039 * std::min(Wc, Hc);
                size = QSizeF(
                    std::max(0.18 * Wc, mapped.width() + 2 * pad), std::max(0.08 * Hc, mapped.height() + 2 * pad));
                centre = mapped.center();
            }
        }
        // Near an edge the region slides back into the content instead of shrinking.
        const double left
            = std::min(std::max(content.left(), centre.x() - size.width() / 2), content.right() - size.width());
        const double top
            = std::min(std::max(content.top(), centre.y() - size.height() / 2), content.bottom() - size.height());
        const QRectF region(left, top, size.width(), size.height());

        const FilmVector onLive = live.world(subject);
        // f / onLive.z is the live panel's scale at the subject. Full lift multiplies it by 1.62,
        // or 1.38 in the lift template, which places the raised panel nearer.
        const double magnification = (1 + lift * (liftTemplate ? 0.38 : 0.62)) * f / onLive.z;
        const double depth = f / std::max(magnification, 0.3);
        FilmSurface raised = panel((1 - 0.32 * lift) * pose.yaw, (1 - 0.46 * lift) * pose.pitch, pose.roll,
            {W * pose.x * depth / f, H * pose.y * depth / f, depth}, region);
        const QPointF seen = project(onLive);
        // The subject starts from where the live panel shows it, then drifts up to 45% of the way
        // to the middle and rises, but not above 14% of the height.
        moveSubjectTo(raised,
            {seen.x() + 0.45 * lift * (W / 2 - seen.x()),
                std::max(seen.y() - H * lift * (liftTemplate ? 0.112 : 0.052), 0.14 * H)});
        raised.alpha = smootherstep(4 * lift);
        raised.raised = true;
        surfaces.push_back(raised);
    }

    // The pointer fades as the still replaces the live picture.
    pointerOpacity = 1 - mix;
    liveCrop = scene.camera().state(t).window();
}

// The order of the entries is the layout the kernel reads, so both must change together. One
// surface gives 8 + 5 = 13 entries, or 52 floats.
std::vector<float> FilmFrame::uniforms(const VudovaScene& scene, const FilmTimeline& film) const
{
    // Sizes are given for a shorter side of 720: at 1080 the unit is 1.5 and the browser bar is 48
    // high.
    const double unit = std::min(scene.canvas().width(), scene.canvas().height()) / 720;
    const QRectF window = scene.windowRect();
    std::vector<float> g;
    g.reserve(4 * (8 + 5 * surfaces.size()));
    const auto put = [&g](double x, double y, double z, double w) {
        g.insert(g.end(), {float(x), float(y), float(z), float(w)});
    };
    const auto putRect = [&put](const QRectF& r) { put(r.x(), r.y(), r.width(), r.height()); };
    put(canvas.width(), canvas.height(), focal, unit);
    put(window.width(), window.height(), scene.settings().frame == BrowserFrame::none ? 0 : 32 * unit,
        scene.settings().cornerRadius * unit);
    put(subject.x(), subject.y(), shot.shade, shot.focusBlur);
    put(shot.sweep, double(surfaces.size()), isLight(scene.backdrop()) ? 1 : 0, film.style.intensity);
    putRect(liveCrop);
    for (const QRectF& crop : plateCrops)
        putRect(crop);
    for (const FilmSurface& surface : surfaces) {
        put(surface.origin.x, surface.origin.y, surface.origin.z, surface.alpha);
        put(surface.right.x, surface.right.y, surface.right.z, surface.exposure);
        put(surface.down.x, surface.down.y, surface.down.z, surface.still);
        // The region is sent as centre and size, unlike the crops, which start at their top left
        // corner.
        put(surface.region.center().x(), surface.region.center().y(), surface.region.width(), surface.region.height());
        put(surface.plate, surface.raised ? 1 : 0, 0, 0);
    }
    return g;
}

} // namespace kestrava
