#pragma once

// The film camera kernel's per-pixel maths, written once over a lane type: one float for the portable rows, eight
// for the AVX2 rows, sixteen for the AVX-512 rows. Private to FilmKernel.cpp, FilmKernelAvx2.cpp and
// FilmKernelAvx512.cpp. The kernel has internal linkage, so that the translation units, built for different
// processors, share no compiled code; the records it reads have no code.

#include <cstddef>
#include <cstdint>

namespace kestrava::film {

// A premultiplied B, G, R, A picture, its rows `stride` pixels apart.
struct Texture {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

// What one surface of the frame draws with, worked out once a frame (the block's five entries and what follows from
// them alone).
struct Surface {
    float o[3], x[3], y[3], n[3];
    float originDepth; // dot(o, n)
    float alpha, exposure, weight;
    float cx, cy, ex, ey, radius;
    float thickness, reach, lift, softScale, contactScale, strength, rimWidth;
    bool inset;
    const Texture* still = nullptr;
    float stillX, stillY, stillW, stillH; // the plate's crop
    // The pixels [left, right) x [top, bottom) hold every pixel the surface draws on; [pageLeft, pageRight) x
    // [pageTop, pageBottom) every pixel whose centre's ray can meet its page.
    int left, top, right, bottom;
    int pageLeft, pageTop, pageRight, pageBottom;
};

// The side of the square tiles the frame is sorted into: a tile's pixels are all covered by one surface's page or not.
constexpr int tileSide = 8;

// The whole frame: the block's first eight entries, its surfaces and the pictures.
struct Frame {
    float screenW, screenH, focal, unit;
    float paneW, paneH, bar;
    float subjectX, subjectY, shade, focusBlur;
    float sweep, intensity;
    float liveX, liveY, liveW, liveH;
    const Surface* surfaces = nullptr;
    int count = 0;
    Texture live, stage, chrome;
    // The stage has the canvas's size: its texel at a pixel centre is read straight.
    bool stageAtCanvas = false;
    // Per tile of the rows drawn, from tile row `firstTileRow` on, `tileColumns` a row: one more than the last surface
    // that covers the tile with its opaque page, or 0. Neither the stage nor any surface before that one is drawn
    // there, nor its own edge and shadow.
    const std::uint8_t* covering = nullptr;
    int firstTileRow = 0;
    int tileColumns = 0;
};

// The output rows: premultiplied B, G, R, A bytes.
struct Target {
    std::uint8_t* bits = nullptr;
    std::ptrdiff_t bytesPerLine = 0;
    int width = 0;
    int height = 0;
};

#if defined(__x86_64__) || defined(__i386__)
// Rows [firstRow, endRow) eight pixels at once; only for processors with AVX2 and FMA.
void avx2Rows(const Frame& frame, const Target& out, int firstRow, int endRow);
// Rows [firstRow, endRow) sixteen pixels at once; only for processors with AVX-512 F, BW, DQ and VL, AVX2 and FMA.
void avx512Rows(const Frame& frame, const Target& out, int firstRow, int endRow);
#endif

namespace {

// Red, green and blue, a float a lane each.
template <typename F> struct Rgb {
    F x, y, z;
};

// The kernel for lanes `L`: L::F holds a float a lane, L::M a condition a lane. L provides the lanes' operations:
// lane positions, select, any, abs, sqrt, exp, cos, min, max, a bilinear texture read, a texel read and the store.
template <typename L> struct Kernel {
    using F = typename L::F;
    using M = typename L::M;
    using V3 = Rgb<F>;

    static F saturate(F v) { return L::min(L::max(v, F(0.0f)), F(1.0f)); }
    static F mix(F a, F b, F k) { return a + (b - a) * k; }
    static V3 mix(const V3& a, const V3& b, F k) { return {mix(a.x, b.x, k), mix(a.y, b.y, k), mix(a.z, b.z, k)}; }
    static V3 select(M m, const V3& a, const V3& b)
    {
        return {L::select(m, a.x, b.x), L::select(m, a.y, b.y), L::select(m, a.z, b.z)};
    }
    static F smoothstep(F e0, F e1, F v)
    {
        const F k = saturate((v - e0) / (e1 - e0));
        return k * k * (F(3.0f) - F(2.0f) * k);
    }
    static F length(F x, F y) { return L::sqrt(x * x + y * y); }
    // The arithmetic that decides where a surface's edges and bar lie keeps the reference's order of operations, so
    // that no pixel moves across an edge.
    static F rounded(F px, F py, float ex, float ey, float r)
    {
        const F dx = L::abs(px) - F(ex) + F(r);
        const F dy = L::abs(py) - F(ey) + F(r);
        const F mx = L::max(dx, F(0.0f)), my = L::max(dy, F(0.0f));
        return L::sqrt(mx * mx + my * my) + L::min(L::max(dx, dy), F(0.0f)) - F(r);
    }
    // Its samples are built inline, so that their reads of the texture are in flight together.
    [[gnu::flatten]] static V3 readPanel(const Texture& t, F u, F v, F spreadX, F spreadY)
    {
        const V3 c = L::sample(t, u, v);
        const M blurred = spreadX * F(float(t.width)) >= F(0.37f);
        if (!L::any(blurred))
            return c;
        const F ax = spreadX * F(0.82f), ay = spreadY * F(0.38f);
        const F bx = spreadX * F(-0.38f), by = spreadY * F(0.82f);
        const V3 s1 = L::sample(t, u + ax, v + ay), s2 = L::sample(t, u - ax, v - ay);
        const V3 s3 = L::sample(t, u + bx, v + by), s4 = L::sample(t, u - bx, v - by);
        const F sixth = F(1.0f / 6.0f);
        const V3 spread{(c.x * F(2.0f) + s1.x + s2.x + s3.x + s4.x) * sixth,
            (c.y * F(2.0f) + s1.y + s2.y + s3.y + s4.y) * sixth, (c.z * F(2.0f) + s1.z + s2.z + s3.z + s4.z) * sixth};
        return select(blurred, spread, c);
    }

    // How much a surface's point faces the key light.
    static F keyOf(const Surface& s, F localX, F localY)
    {
        const F qx = localX / F(s.ex), qy = localY / F(s.ey);
        return saturate(F(0.48f) - F(0.28f) * qx - F(0.42f) * qy + F(0.12f * s.n[0]));
    }

    // One surface over `color` at the pixels of `ray`. With `page`, the surface covers them all with its opaque page,
    // which hides its own edge and shadow as it hides whatever lay under it.
    static void surface(const Frame& g, const Surface& s, F rayX, F rayY, F rayLength, V3& color, bool page)
    {
        const F facing = F(s.n[0]) * rayX + F(s.n[1]) * rayY + F(s.n[2]);
        M active = facing >= F(0.045f);
        if (!L::any(active))
            return;
        const F z = F(s.originDepth) / facing;
        active = active & (z > F(0.0f));
        if (!L::any(active))
            return;
        const F hx = rayX * z - F(s.o[0]), hy = rayY * z - F(s.o[1]), hz = z - F(s.o[2]);
        const F localX = hx * F(s.x[0]) + hy * F(s.x[1]) + hz * F(s.x[2]);
        const F localY = hx * F(s.y[0]) + hy * F(s.y[1]) + hz * F(s.y[2]);
        const F coordX = localX + F(s.cx), coordY = localY + F(s.cy);
        const F front = rounded(localX, localY, s.ex, s.ey, s.radius);
        const F aa = L::max(F(0.15f), z / F(g.focal)) * L::min(L::max(F(1.0f) / L::sqrt(facing), F(0.74f)), F(1.8f));
        F key = F(0.0f);
        if (page) {
            key = keyOf(s, localX, localY);
        } else {
            const F sideScale = F(s.thickness) / facing;
            const F sideX = (rayX * F(s.x[0]) + rayY * F(s.x[1]) + F(s.x[2])) * sideScale;
            const F sideY = (rayX * F(s.y[0]) + rayY * F(s.y[1]) + F(s.y[2])) * sideScale;
            const F back = rounded(localX + sideX, localY + sideY, s.ex, s.ey, s.radius);
            const F shell = L::min(front, back);
            active = active & (shell <= F(s.reach) + aa);
            if (!L::any(active))
                return;

            const F shadowD = rounded(localX + sideX, localY + sideY - F(s.lift), s.ex, s.ey, s.radius);
            const F soft = L::max(shadowD * F(s.softScale), F(0.0f));
            const F contact = L::max(shell * F(s.contactScale), F(0.0f));
            const F darken
                = F(1.0f) - (F(s.strength) * L::exp(-soft * soft) + F(0.22f) * L::exp(-contact)) * F(s.alpha);
            color = select(active, V3{color.x * darken, color.y * darken, color.z * darken}, color);
            active = active & (shell <= aa);
            if (!L::any(active))
                return;

            key = keyOf(s, localX, localY);
            V3 edge = mix(V3{F(0.075f), F(0.077f), F(0.09f)}, V3{F(0.72f), F(0.75f), F(0.8f)}, key);
            const F line = saturate(front / L::max(length(sideX, sideY), aa));
            const F ridge = F(0.58f) + F(0.42f) * L::cos(F(5.0f) * line);
            edge = {edge.x * ridge, edge.y * ridge, edge.z * ridge};
            color = select(active, mix(color, edge, F(s.alpha) * (F(1.0f) - smoothstep(-aa, aa, back))), color);
            active = active & (front <= aa);
            if (!L::any(active))
                return;
        }

        const float areaW = g.paneW, areaH = g.paneH - g.bar;
        const F pointX = coordX / F(areaW), pointY = (coordY - F(g.bar)) / F(areaH);
        const F dist = length(
            (coordX - F(g.subjectX)) / F(g.paneW) * F(1.02f), (coordY - F(g.subjectY)) / F(g.paneH) * F(0.86f));
        const F blur = s.inset ? F(0.0f) : F(g.focusBlur) * smoothstep(F(0.12f), F(0.74f), dist);
        const F opening = F(0.39f) * aa + F(4.3f * g.unit) * blur * blur;
        const F apertureX = opening / F(areaW), apertureY = opening / F(areaH);

        const M onBar = coordY < F(g.bar);
        V3 texel{F(0.0f), F(0.0f), F(0.0f)};
        if (L::any(active & onBar))
            texel = L::sample(g.chrome, (coordX + F((g.screenW - g.paneW) * 0.5f)) / F(g.screenW),
                (coordY + F((g.screenH - g.paneH) * 0.5f)) / F(g.screenH));
        if (L::any(active & (coordY >= F(g.bar)))) {
            V3 page{F(0.0f), F(0.0f), F(0.0f)};
            if (s.weight < 1.0f)
                page = readPanel(g.live, F(g.liveX) + pointX * F(g.liveW), F(g.liveY) + pointY * F(g.liveH),
                    apertureX * F(g.liveW), apertureY * F(g.liveH));
            if (s.weight > 0.0f)
                page = mix(page,
                    readPanel(*s.still, F(s.stillX) + pointX * F(s.stillW), F(s.stillY) + pointY * F(s.stillH),
                        apertureX * F(s.stillW), apertureY * F(s.stillH)),
                    F(s.weight));
            texel = select(onBar, texel, page);
        }

        const F grazing = saturate(F(1.0f) - facing / rayLength);
        const F fresnel = grazing * grazing;
        const F falloff = s.inset ? F(0.0f) : F(g.shade) * smoothstep(F(0.115f), F(0.615f), dist);
        F glint = F(0.0f);
        if (g.sweep > -0.75f) {
            const F along = coordX / F(g.paneW) + (coordY / F(g.paneH) - F(0.5f)) * F(0.24f) - F(g.sweep);
            glint = F(0.086f) * L::exp(F(-76.0f) * along * along) * F(g.intensity);
        }
        const F rim = F(1.0f) - smoothstep(F(0.0f), L::max(F(s.rimWidth), F(1.2f) * aa), -front);
        const V3 tint{F(0.87f), F(0.92f), F(1.0f)};
        const F lit = F(s.exposure) * (F(1.0f) - falloff);
        texel = {texel.x * lit, texel.y * lit, texel.z * lit};
        const F sheen = glint + F(0.10f) * fresnel * key;
        texel = {texel.x + tint.x * sheen * (F(1.0f) - texel.x), texel.y + tint.y * sheen * (F(1.0f) - texel.y),
            texel.z + tint.z * sheen * (F(1.0f) - texel.z)};
        texel = mix(texel, tint, rim * saturate(F(0.10f) + F(0.52f) * key + F(5.0f) * glint + F(0.38f) * fresnel));
        const F cover = F(s.alpha) * (F(1.0f) - smoothstep(F(-0.62f) * aa, F(0.62f) * aa, front));
        color = select(active, mix(color, texel, cover), color);
    }

    static void rows(const Frame& g, const Target& out, int firstRow, int endRow)
    {
        static_assert(tileSide % L::width == 0 || L::width % tileSide == 0, "a group of lanes spans whole tiles");
        const float halfW = g.screenW * 0.5f, halfH = g.screenH * 0.5f;
        for (int py = firstRow < 0 ? 0 : firstRow; py < (endRow < out.height ? endRow : out.height); ++py) {
            std::uint8_t* row = out.bits + py * out.bytesPerLine;
            const float y = float(py) + 0.5f;
            const F rayY = F((y - halfH) / g.focal);
            for (int px = 0; px < out.width; px += L::width) {
                const F x = L::lanes(px) + F(0.5f);
                const F rayX = (x - F(halfW)) / F(g.focal);
                const F rayLength = L::sqrt(rayX * rayX + rayY * rayY + F(1.0f));
                // A group of lanes over several tiles is one surface's page where that covers them all; it is drawn
                // from the lowest of their tiles' covering pages on, as whatever lies under that is hidden in each.
                const int column = px / tileSide;
                const std::uint8_t* tiles = g.covering + (py / tileSide - g.firstTileRow) * g.tileColumns + column;
                int lowest = tiles[0];
                bool alike = true;
                for (int k = 1; k * tileSide < L::width && column + k < g.tileColumns; ++k) {
                    alike = alike && tiles[k] == lowest;
                    lowest = tiles[k] < lowest ? tiles[k] : lowest;
                }
                const int page = alike ? lowest - 1 : -1;
                V3 color{F(0.0f), F(0.0f), F(0.0f)};
                if (page < 0)
                    color = g.stageAtCanvas ? L::texel(g.stage, px, py)
                                            : L::sample(g.stage, x / F(g.screenW), F(y / g.screenH));
                for (int i = lowest > 0 ? lowest - 1 : 0; i < g.count; ++i) {
                    const Surface& s = g.surfaces[i];
                    if (py >= s.top && py < s.bottom && px + L::width > s.left && px < s.right)
                        surface(g, s, rayX, rayY, rayLength, color, i == page);
                }
                L::store(row, px, out.width - px, color.x, color.y, color.z);
            }
        }
    }
};

} // namespace

} // namespace kestrava::film
