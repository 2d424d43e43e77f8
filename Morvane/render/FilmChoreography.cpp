/*
 * Turns one moment of the film into a camera pose in three stages: the template's own motion, the
 * shot plan's corrections, then room for a title and a final attenuation. choreography() works out
 * the progress p, gets a fresh pose from templatePose() and lets direct() edit it in place if the
 * shot has a plan. The order matters: the plan's strength scales what template and landing have
 * produced, while the title's offsets come later and meet only the attenuation.
 */
#include "render/Easing.h"
#include "render/FilmShot.h"
#include "render/FilmTimeline.h"
#include "render/FilmTitle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kestrava {

namespace {

using std::numbers::pi;

double ease(double x)
{
    return smootherstep(x);
}

// The template's own motion at a moment.
FilmShot templatePose(FilmTemplate film, const FilmTimeline& timeline, const FilmTimeline::Moment& m, double p)
{
    // Neighbouring shots get opposite signs, which mirrors their motion: shot 0 gives 1, shot 1
    // gives −1.
    const double s = m.shot % 2 == 0 ? 1 : -1;
    // c fades from 1 at the cut to 0 after 0.58 s; i does the same over the first 1.65 s of the
    // film.
    const double c = 1 - ease(m.sinceCut / 0.58);
    const double i = 1 - ease(m.time / 1.65);
    const double h = m.heroProximity, o = m.openingRamp, k = m.contactPulse, n = m.contactReach;
    const double C = m.shotProgress;
    const double cp = std::cos(pi * p), sp = std::sin(pi * p), s2 = std::sin(2 * pi * p);
    const double D = s * std::cos(pi * C);
    // In a shot of 0.9 s or more, w goes from s at its first cut through 0 to −s at its last. The
    // next shot starts with the opposite s, so w has the same value on both sides of the cut.
    const double w = s * (c + ease(m.untilCut / 0.32) - 1);
    // P stays 0 until p = 0.8 and reaches 1 at p = 1 (0.5 at p = 0.9). Terms multiplied by Q
    // therefore come to rest at the end.
    const double P = ease((p - 0.8) * 5);
    const double Q = 1 - P;
    const double R = Q * w;
    const double S = std::abs(R);

    // The cases fill FilmShot by position, so a change in the order of its fields has to be
    // repeated in each of them.
    FilmShot pose;
    switch (film) {
    case FilmTemplate::impact: {
        const double T = timeline.opening > 0 ? timeline.opening : 0.38;
        // e is 1 at T and 0 from 0.39 s on either side, which makes a short dip of 0.13 in the
        // zoom around the opening.
        const double e = 1 - ease(std::abs(m.time - T) / 0.39);
        pose = {9 * w - 24 * i, 16 * i, -4 * i, 1 + 0.38 * o + 0.15 * c + 0.08 * k - 0.13 * e, 0, 0,
            0.63 * o + 0.19 * c, 0.23 * i, 0.3 * i, 0, -1, 0};
        break;
    }
    case FilmTemplate::whip:
        pose = {33 * R, -6 * R, 4 * R, 1.04 - 0.19 * S, 0.13 * R, 0, 0.12, 0, 0.8 * S, 0, -1, 0};
        break;
    case FilmTemplate::pulse: {
        const double E = m.shot % 2 == 0 ? 1 : 0;
        const double V = std::pow(1 - std::min(m.sinceCut / 0.32, 1.0), 3);
        pose = {s * (8 - 5 * C), 0, 2.8 * s * V, 0.95 + 0.19 * E + 0.12 * V + 0.08 * C, 0, 0, 0.34 * E, 0.17 * V, 0, 0,
            -1, 0};
        break;
    }
    case FilmTemplate::rush:
        pose = {15 * ease(C) - 22, 11 * c, -3 * (1 - C), 0.83 + 0.23 * ease(C) + 0.13 * h, -0.035 * c, 0, 0.24, 0,
            0.55 * c, 0, -1, 0.12 + 0.88 * c};
        break;
    case FilmTemplate::replay: {
        // B is 1 at p = 0 and p = 1 and 0 once p is 0.19 away from both ends. As s2 is 0 at both
        // ends too, the last pose equals the first.
        const double B = 1 - ease(std::min(p, 1 - p) / 0.19);
        pose = {12 * s2 - 19 * B, 11 * B, -3 * B, 1 + 0.4 * B, 0, 0, 0.7 * B, 0.28 * B, 0, 0, -1, 0};
        break;
    }
    case FilmTemplate::orbit: {
        const double G = Q * std::cos((0.92 * p + 0.18) * pi);
        pose = {-34 * G, (15 * cp + 3) * Q, -5.2 * cp * Q, 0.94 + 0.14 * sp + 0.17 * i, 0.024 * G, 0, 0.24,
            0.2 * std::abs(G), 0.65 * std::abs(G), 0, 1.6 * p - 0.3, 0};
        break;
    }
    case FilmTemplate::grazing: {
        // g falls from 1 to 0.44 during the first 1.65 s, then to 0 as Q runs out, so the steep
        // angle flattens in two steps.
        const double g = (0.56 * i + 0.44) * Q;
        pose = {-39 * g, -37 * g, -9 * g, 1.01 + 0.59 * g, 0.028 * s2, 0.035 * g, 0.92 * g, 0.64 * g, 1.26 * g, 0,
            1.95 * p - 0.14, 0};
        break;
    }
    case FilmTemplate::lift:
        // The inner sum can reach 0.6 + 0.38 + 0.28 = 1.26 and is capped at 1. The factor n then
        // removes the lift where no contact is in reach.
        pose = {18 * p - 26, 19 - 8 * sp, 3 * sp - 4, 0.91 + 0.06 * sp, 0, 0, 0, 0.18, 0.38,
            Q * std::min(0.6 * sp + 0.38 + 0.28 * k, 1.0) * n, -1, 0};
        break;
    case FilmTemplate::dolly:
        pose = {22 * (1 - p), 9 * (1 - p), 0, 0.78 + 0.48 * ease(p), 0, 0, 0.57 * p, 0.16 * p, 0.4 * (1 - p), 0, -1, 0};
        break;
    case FilmTemplate::crane:
        pose = {
            -14 * cp, 37 * cp, 5 * cp, 0.93 + 0.17 * sp, 0, 0.047 * cp, 0.18, 0.16 * sp, 0.72 * std::abs(cp), 0, -1, 0};
        break;
    case FilmTemplate::firstTake:
        pose = {14 * i + 3.2 * s2, -8 * i, 1.6 * i, 1 - 0.15 * i + 0.025 * sp, 0, 0.038 * i, 0, 0, 0, 0, -1, 0};
        break;
    case FilmTemplate::contrast:
        pose = {
            5.5 * s2 * (1 - o) - 12 * o, 3 * o, 0, 1 - 0.43 * o + 0.065 * h, -0.238 * o, 0, 0.09 * h, 0, 0, 0, -1, o};
        break;
    case FilmTemplate::loupe: {
        // The sine term raises the loupe to 0.82 in the middle of a shot even without a click or
        // hero moment, but n still gates the whole value.
        const double U = n * std::max({k, h, 0.82 * std::sin(pi * C)});
        pose = {-4 * D, 0, 0, 0.94, 0, 0, 0, 0.16 * U, 0, U, -1, 0};
        break;
    }
    case FilmTemplate::desk:
        pose = {22 - 11 * p, 5 * sp - 13, 1.5, 1.06 + 0.05 * sp, 0.023, 0, 0.17, 0, 0.31, 0, -1, 0};
        break;
    case FilmTemplate::wide: {
        // F reaches 0 at p = 0.625, so the zoom goes from 1.69 down to 0.91 and then rests there.
        const double F = 1 - ease(std::min(1.6 * p, 1.0));
        pose = {12 * F, -10 * F, 0, 0.91 + 0.78 * F, 0, 0, 0.85 * F, 0.38 * F, 0.5 * F, 0, -1, 0};
        break;
    }
    case FilmTemplate::carousel:
        pose = {-38 * R, 6, 0, 0.99 - 0.24 * S, -0.083 * R, 0, 0, 0, 0.33 * S, 0, -1, 0.82 * S};
        break;
    case FilmTemplate::stack:
        pose = {25 - 10 * p, 18 * cp, 3.7, 0.79 + 0.13 * sp, -0.046, 0.025, 0, 0, 0.28, 0, -1, 0.78 + 0.22 * cp};
        break;
    case FilmTemplate::sweep:
        pose = {8 * cp, -4, 0, 0.96 + 0.034 * sp, 0, 0, 0, 0, 0, 0, 1.66 * p - 0.33, 0};
        break;
    case FilmTemplate::macro:
        pose = {17 * cp, -14 * sp, -2.3 * cp, 1.27 + 0.16 * sp - 0.44 * P, 0.06 * cp, 0, 0.64 * Q, 0.22 * sp, 0.62, 0,
            -1, 0};
        break;
    case FilmTemplate::gallery:
        pose = {-10 * s2, 3, 0, 0.77 + 0.19 * sp, 0, -0.019, 0, 0, 0, 0, -1, 1 - 0.56 * sp};
        break;
    case FilmTemplate::follow:
        pose = {5 * D, 0, 0, 1 + 0.08 * k, 0, 0, 0.17, 0, 0, 0, -1, 0};
        break;
    case FilmTemplate::spot:
        pose = {0, 0, 0, 1.02, 0, 0, 0.12, 0.41 + 0.15 * k, 0.29, 0, -1, 0};
        break;
    case FilmTemplate::steps:
        pose = {0, 12 * c, 0, 1 - 0.11 * c, 0, -0.036 * c, 0.08, 0, 0, 0, -1, 0};
        break;
    case FilmTemplate::glide:
        pose = {14 * D, 3, 0, 0.96 + 0.07 * sp, -0.026 * D, 0, 0, 0, 0, 0, -1, 0};
        break;
    case FilmTemplate::overview:
        pose = {0, 8 * (1 - p), 0, 0.84 + 0.065 * p, 0, -0.015, 0, 0, 0, 0, -1, 0};
        break;
    }
    return pose;
}

// The director's landing, framing, transitions and strength.
void direct(FilmShot& pose, FilmTemplate film, const FilmTimeline& timeline, const FilmTimeline::Moment& m,
    const ShotPlan& plan, bool portrait)
{
    const auto at = std::size_t(m.shot);
    const double s = m.shot % 2 == 0 ? 1 : -1;
    const double L = timeline.landings[at];
    // a rises from 0 to 1 in the 0.47 s before the landing L; r starts 0.12 s after L and ends 0.8
    // s after it.
    const double a = ease((m.time - L + 0.47) / 0.47);
    const double r = std::clamp((m.time - L - 0.12) / 0.68, 0.0, 1.0);

    if (film != FilmTemplate::wide && film != FilmTemplate::overview) {
        // The difference makes a push that grows up to L, holds for 0.12 s and is gone at L + 0.8
        // s. A full contact pulse leaves 18% of it, so the landing does not pile onto a click.
        const double b = (a - ease(r)) * (1 - 0.82 * m.contactPulse);
        pose.zoom *= 1 + b * (timeline.syncPoints[at] ? 0.11 : 0.057);
        pose.aim = std::max(pose.aim, 0.38 * b);
    }
    if (plan.framing == ShotPlan::Framing::detail && plan.title == ShotPlan::Title::caption) {
        // d goes from 0.71 to 1, so the minimum zoom in landscape rises from about 1.48 to 1.68.
        // The max keeps a template that is already closer.
        const double d = 0.29 * a + 0.71;
        pose.zoom = std::max(pose.zoom, 1 + (portrait ? 0.44 : 0.68) * d);
        pose.aim = std::max(pose.aim, 0.84 * d);
    } else if (plan.framing == ShotPlan::Framing::full) {
        pose.zoom = std::min(pose.zoom, 0.87 + 0.05 * a);
        pose.aim *= 0.35;
    }
    if (plan.transition == ShotPlan::Transition::sweep && m.sinceCut < 0.58) {
        pose.sweep = 1.7 * ease(m.sinceCut / 0.58) - 0.35;
    } else if (plan.transition == ShotPlan::Transition::whip) {
        const double d = 1 - ease(m.sinceCut / 0.33);
        pose.yaw += 27 * s * d;
        pose.x += 0.16 * s * d;
        pose.focusBlur += 0.85 * d;
    }
    // A whip is shared by two shots: this one turns away in its last 0.2 s, and the next one
    // enters with the opposite s, from the other side. The last shot and a next shot without a
    // plan have nothing to prepare.
    if (at + 1 < timeline.shots.size()) {
        const auto& next = timeline.shots[at + 1];
        if (next && next->transition == ShotPlan::Transition::whip) {
            const double z = ease(1 - m.untilCut / 0.2);
            pose.yaw += 19 * s * z;
            pose.x += 0.12 * s * z;
            pose.focusBlur += 0.6 * z;
        }
    }
    const double t = plan.strength;
    for (double* field : {&pose.yaw, &pose.pitch, &pose.roll, &pose.x, &pose.y, &pose.aim, &pose.shade, &pose.focusBlur,
             &pose.lift, &pose.layers})
        *field *= t;
    // Zoom is scaled around its neutral value 1, not 0: strength 0.5 turns 1.4 into 1.2. Sweep is
    // a position, so it is left alone unless the strength is 0.
    pose.zoom = 1 + t * (pose.zoom - 1);
    if (t == 0)
        pose.sweep = -1;
}

} // namespace

FilmShot FilmTimeline::choreography(const Moment& m, bool portrait) const
{
    const auto at = std::size_t(m.shot);
    const std::optional<ShotPlan>& plan = shots[at];
    const FilmTemplate film = templateAt(m.shot);

    double p = m.progress;
    if (plan && plan->camera != ShotPlan::Camera::inherit) {
        // The landing is the midpoint of p. With a = 2, L = 3 and b = 7, time 2.5 gives 0.25 and
        // time 5 gives 0.75. The 0.01 floors prevent a division by zero when the landing lies on a
        // cut.
        const double a = cuts[at], b = cuts[at + 1], L = landings[at];
        p = m.time < L ? 0.5 * (m.time - a) / std::max(L - a, 0.01) : 0.5 + 0.5 * (m.time - L) / std::max(b - L, 0.01);
        p = std::clamp(p, 0.0, 1.0);
    }

    FilmShot pose = templatePose(film, *this, m, p);
    if (plan)
        direct(pose, film, *this, m, *plan, portrait);

    // A cinematic title in landscape pushes the picture to the right and shrinks it, more so with
    // a plan; other titles move it up. The weight W fades this in and out.
    if (const auto shown = title(m.time)) {
        const double W = shown->weight;
        if (portrait) {
            pose.y -= 0.102 * W;
            pose.zoom *= 1 - 0.092 * W;
        } else if (shown->goal == FilmGoal::cinematic) {
            pose.zoom *= 1 - W * (plan ? 0.3 : 0.18);
            pose.x += W * (plan ? 0.237 : 0.202);
        } else {
            pose.y -= 0.075 * W;
            pose.zoom *= 1 - 0.092 * W;
        }
    }
    pose.attenuate((1 - 0.18 * m.contactPulse) * style.intensity, portrait);
    return pose;
}

} // namespace kestrava
