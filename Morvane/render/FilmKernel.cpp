#include "render/FilmKernel.h"

#include "base/ProcessorFeatures.h"
#include "render/FilmKernelLanes.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace kestrava {

const char* const filmCameraSource = R"(#version 430
layout(local_size_x = 8, local_size_y = 8) in;
layout(std430, binding = 0) readonly buffer Block { vec4 g[]; };
layout(binding = 0) uniform sampler2D live;
layout(binding = 1) uniform sampler2D hero;
layout(binding = 2) uniform sampler2D leftPlate;
layout(binding = 3) uniform sampler2D rightPlate;
layout(binding = 4) uniform sampler2D stage;
layout(binding = 5) uniform sampler2D chrome;
layout(rgba8, binding = 0) writeonly uniform image2D result;

float rounded(vec2 p, vec2 e, float r) {
    vec2 d = abs(p) - e + vec2(r);
    return length(max(d, vec2(0.0))) + min(max(d.x, d.y), 0.0) - r;
}

vec3 linearEdge(sampler2D t, vec2 uv) { return textureLod(t, uv, 0.0).rgb; }

vec3 readPanel(sampler2D t, vec2 uv, vec2 spread) {
    vec3 c = linearEdge(t, uv);
    if (spread.x * float(textureSize(t, 0).x) < 0.37) return c;
    vec2 a = spread * vec2(0.82, 0.38);
    vec2 b = spread * vec2(-0.38, 0.82);
    return (2.0 * c + linearEdge(t, uv + a) + linearEdge(t, uv - a) + linearEdge(t, uv + b) + linearEdge(t, uv - b)) / 6.0;
}

void main() {
    ivec2 pixel = ivec2(gl_GlobalInvocationID.xy);
    ivec2 size = imageSize(result);
    if (pixel.x >= size.x || pixel.y >= size.y) return;
    vec2 screen = g[0].xy;
    float f = g[0].z;
    float unit = g[0].w;
    vec2 pane = g[1].xy;
    float bar = g[1].z;
    vec2 subject = g[2].xy;
    float sweep = g[3].x;
    float intensity = g[3].w;

    vec2 p = vec2(pixel) + 0.5;
    vec2 uv = p / screen;
    vec3 ray = vec3((p - screen * 0.5) / f, 1.0);
    vec3 color = linearEdge(stage, uv);

    int count = int(g[3].y);
    for (int i = 0; i < count; ++i) {
        int at = 8 + 5 * i;
        vec3 o = g[at].xyz;
        float alpha = g[at].w;
        vec3 X = g[at + 1].xyz;
        float exposure = g[at + 1].w;
        vec3 Y = g[at + 2].xyz;
        float weight = g[at + 2].w;
        vec2 c = g[at + 3].xy;
        vec2 e = g[at + 3].zw * 0.5;
        int plate = int(g[at + 4].x);
        bool inset = g[at + 4].y > 0.0;

        vec3 n = cross(X, Y);
        float facing = dot(n, ray);
        if (facing < 0.045) continue;
        float z = dot(o, n) / facing;
        if (z <= 0.0) continue;
        vec3 h = ray * z - o;
        vec2 local = vec2(dot(h, X), dot(h, Y));
        vec2 coord = local + c;
        float r = min(inset ? 12.0 * unit : g[1].w, min(e.x, e.y));
        float front = rounded(local, e, r);
        float aa = max(0.15, z / f) * clamp(1.0 / sqrt(facing), 0.74, 1.8);
        float thickness = (inset ? 4.5 : 7.5) * unit * intensity;
        vec2 side = vec2(dot(ray, X), dot(ray, Y)) * thickness / facing;
        float back = rounded(local + side, e, r);
        float shell = min(front, back);
        if (shell > 152.0 * unit + aa) continue;

        float shadowD = rounded(local + side - vec2(0.0, (inset ? 14.0 : 21.0) * unit), e, r);
        float soft = max(shadowD / ((inset ? 27.0 : 49.0) * unit), 0.0);
        float contact = max(shell / ((inset ? 7.0 : 10.0) * unit), 0.0);
        float strength = inset ? 0.40 : mix(0.46, 0.22, g[3].z);
        color = color * (1.0 - (strength * exp(-soft * soft) + 0.22 * exp(-contact)) * alpha);
        if (shell > aa) continue;

        vec2 q = local / e;
        float key = clamp(0.48 - 0.28 * q.x - 0.42 * q.y + 0.12 * n.x, 0.0, 1.0);
        vec3 edge = mix(vec3(0.075, 0.077, 0.09), vec3(0.72, 0.75, 0.8), key);
        float line = clamp(front / max(length(side), aa), 0.0, 1.0);
        edge = edge * (0.58 + 0.42 * cos(5.0 * line));
        color = mix(color, edge, alpha * (1.0 - smoothstep(-aa, aa, back)));
        if (front > aa) continue;

        vec2 area = vec2(pane.x, pane.y - bar);
        vec2 point = (coord - vec2(0.0, bar)) / area;
        float dist = length(((coord - subject) / pane) * vec2(1.02, 0.86));
        float blur = inset ? 0.0 : g[2].w * smoothstep(0.12, 0.74, dist);
        vec2 aperture = (0.39 * aa + 4.3 * unit * blur * blur) / area;

        vec3 texel;
        if (coord.y < bar) {
            texel = linearEdge(chrome, (coord + (screen - pane) * 0.5) / screen);
        } else {
            vec4 k = g[4];
            vec2 pos = k.xy + point * k.zw;
            texel = weight < 1.0 ? readPanel(live, pos, aperture * k.zw) : vec3(0.0);
            if (weight > 0.0) {
                k = g[plate == 1 ? 5 : (plate == 2 ? 6 : 7)];
                pos = k.xy + point * k.zw;
                vec3 still;
                if (plate == 1) still = readPanel(hero, pos, aperture * k.zw);
                else if (plate == 2) still = readPanel(leftPlate, pos, aperture * k.zw);
                else still = readPanel(rightPlate, pos, aperture * k.zw);
                texel = mix(texel, still, weight);
            }
        }

        float grazing = clamp(1.0 - facing / length(ray), 0.0, 1.0);
        float fresnel = grazing * grazing;
        float falloff = inset ? 0.0 : g[2].z * smoothstep(0.115, 0.615, dist);
        float glint = 0.0;
        if (sweep > -0.75) {
            float s = coord.x / pane.x + (coord.y / pane.y - 0.5) * 0.24 - sweep;
            glint = 0.086 * exp(-76.0 * s * s) * intensity;
        }
        float rim = 1.0 - smoothstep(0.0, max(1.24 * unit, 1.2 * aa), -front);
        vec3 tint = vec3(0.87, 0.92, 1.0);
        texel = texel * exposure * (1.0 - falloff);
        texel = texel + tint * (glint + 0.10 * fresnel * key) * (vec3(1.0) - texel);
        texel = mix(texel, tint, rim * clamp(0.10 + 0.52 * key + 5.0 * glint + 0.38 * fresnel, 0.0, 1.0));
        color = mix(color, texel, alpha * (1.0 - smoothstep(-0.62 * aa, 0.62 * aa, front)));
    }
    imageStore(result, pixel, vec4(color, 1.0));
}
)";

namespace {

float saturate(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

// One pixel at a time, in plain C++: the reference for every other row loop.
struct OneLane {
    using F = float;
    using M = bool;
    static constexpr int width = 1;

    static F lanes(int px) { return float(px); }
    static bool any(M m) { return m; }
    static F select(M m, F a, F b) { return m ? a : b; }
    static F min(F a, F b) { return std::min(a, b); }
    static F max(F a, F b) { return std::max(a, b); }
    static F abs(F v) { return std::abs(v); }
    static F sqrt(F v) { return std::sqrt(v); }
    static F exp(F v) { return std::exp(v); }
    static F cos(F v) { return std::cos(v); }

    static film::Rgb<F> texel(const film::Texture& t, int x, int y)
    {
        const std::uint32_t bgra = t.pixels[std::ptrdiff_t(y) * t.stride + x];
        return {float((bgra >> 16) & 255) / 255.0f, float((bgra >> 8) & 255) / 255.0f, float(bgra & 255) / 255.0f};
    }

    // Bilinear, normalised coordinates, clamped to the edge.
    static film::Rgb<F> sample(const film::Texture& t, F uvX, F uvY)
    {
        const float u = uvX * float(t.width) - 0.5f, v = uvY * float(t.height) - 0.5f;
        const float fu = std::floor(u), fv = std::floor(v);
        const float a = u - fu, b = v - fv;
        const auto clampIndex = [](float at, int size) { return int(std::clamp(at, 0.0f, float(size - 1))); };
        const int x0 = clampIndex(fu, t.width), x1 = clampIndex(fu + 1, t.width);
        const int y0 = clampIndex(fv, t.height), y1 = clampIndex(fv + 1, t.height);
        const auto mix = [](const film::Rgb<F>& p, const film::Rgb<F>& q, float k) {
            return film::Rgb<F>{p.x + (q.x - p.x) * k, p.y + (q.y - p.y) * k, p.z + (q.z - p.z) * k};
        };
        return mix(mix(texel(t, x0, y0), texel(t, x1, y0), a), mix(texel(t, x0, y1), texel(t, x1, y1), a), b);
    }

    static void store(std::uint8_t* row, int px, int, F r, F g, F b)
    {
        std::uint8_t* out = row + 4 * px;
        out[0] = std::uint8_t(std::lround(saturate(b) * 255.0f));
        out[1] = std::uint8_t(std::lround(saturate(g) * 255.0f));
        out[2] = std::uint8_t(std::lround(saturate(r) * 255.0f));
        out[3] = 255;
    }
};

// Where a pixel's ray meets a surface's front plane, in double: how squarely it faces the ray, the depth there and
// the point in the surface's own coordinates, by the kernel's own formulas.
struct Hit {
    double facing = 0, depth = 0, x = 0, y = 0;
};

Hit hitOf(const film::Frame& f, const film::Surface& s, double pixelX, double pixelY)
{
    const double rayX = (pixelX - f.screenW * 0.5) / f.focal, rayY = (pixelY - f.screenH * 0.5) / f.focal;
    Hit hit;
    hit.facing = s.n[0] * rayX + s.n[1] * rayY + s.n[2];
    hit.depth = s.originDepth / hit.facing;
    const double h[3] = {rayX * hit.depth - s.o[0], rayY * hit.depth - s.o[1], hit.depth - s.o[2]};
    hit.x = h[0] * s.x[0] + h[1] * s.x[1] + h[2] * s.x[2];
    hit.y = h[0] * s.y[0] + h[1] * s.y[1] + h[2] * s.y[2];
    return hit;
}

// The kernel's widest anti-aliasing of an edge at `depth`.
double widestEdge(const film::Frame& f, double depth)
{
    return 1.8 * std::max(0.15, depth / f.focal);
}

// A surface's axes' products with themselves and each other, in double.
struct Axes {
    double xx, yy, xy, nn, det;

    explicit Axes(const film::Surface& s)
        : xx(double(s.x[0]) * s.x[0] + double(s.x[1]) * s.x[1] + double(s.x[2]) * s.x[2])
        , yy(double(s.y[0]) * s.y[0] + double(s.y[1]) * s.y[1] + double(s.y[2]) * s.y[2])
        , xy(double(s.x[0]) * s.y[0] + double(s.x[1]) * s.y[1] + double(s.x[2]) * s.y[2])
        , nn(double(s.n[0]) * s.n[0] + double(s.n[1]) * s.n[1] + double(s.n[2]) * s.n[2])
        , det(xx * yy - xy * xy)
    {
    }
};

// The bounds on the screen of a rectangle's corners, and the depth of the deepest.
struct ScreenBox {
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY, deepest = 0;
};

// Where the rectangle of half sides ex, ey about a surface's origin, on its front plane and, with `back`, on its back
// plane too, lies on the screen, seen from the camera; none when a corner lies behind the camera or nothing bounds it.
std::optional<ScreenBox> screenBox(const film::Surface& s, const film::Frame& f, double ex, double ey, bool back)
{
    const Axes axes(s);
    const double xx = axes.xx, yy = axes.yy, xy = axes.xy, det = axes.det;
    const double offsets[] = {0.0, double(s.thickness) / axes.nn};
    ScreenBox box;
    for (int plane = 0; plane < (back ? 2 : 1); ++plane)
        for (const double cornerX : {-ex, ex})
            for (const double cornerY : {-ey, ey}) {
                // The point of the plane whose own coordinates are the corner's.
                const double a = (yy * cornerX - xy * cornerY) / det, b = (xx * cornerY - xy * cornerX) / det;
                double p[3];
                for (int c = 0; c < 3; ++c)
                    p[c] = s.o[c] + s.n[c] * offsets[plane] + s.x[c] * a + s.y[c] * b;
                if (!(p[2] > 1e-6))
                    return std::nullopt;
                box.deepest = std::max(box.deepest, p[2]);
                const double screenX = f.screenW * 0.5 + f.focal * p[0] / p[2];
                const double screenY = f.screenH * 0.5 + f.focal * p[1] / p[2];
                box.minX = std::min(box.minX, screenX), box.maxX = std::max(box.maxX, screenX);
                box.minY = std::min(box.minY, screenY), box.maxY = std::max(box.maxY, screenY);
            }
    if (!std::isfinite(box.minX + box.maxX + box.minY + box.maxY))
        return std::nullopt;
    return box;
}

// Sets the pixels a surface can draw on: those whose rays meet its front or its back plane within its shadow's reach
// and the widest anti-aliasing of the nearest edge; and those whose rays can meet its page. Its rectangle so grown, or
// not, on either plane, seen from the camera, is a convex quadrilateral when it lies wholly in front of the camera;
// otherwise, or when nothing bounds it, the surface may draw anywhere.
void bound(film::Surface& s, const film::Frame& f, int width, int height)
{
    s.left = 0, s.top = 0, s.right = width, s.bottom = height;
    s.pageLeft = 0, s.pageTop = 0, s.pageRight = width, s.pageBottom = height;
    const Axes axes(s);
    // The distance bounds below hold for corners no rounder than the surface's half sides.
    if (!(axes.det > 1e-12 && axes.nn > 1e-12 && s.radius >= 0 && f.focal > 0 && std::isfinite(s.reach)))
        return;
    // Pixel centres lie half a pixel in; two pixels more for the kernel's single precision.
    const auto index = [](double at, int size) { return int(std::clamp(at, 0.0, double(size))); };
    if (const std::optional<ScreenBox> page = screenBox(s, f, s.ex, s.ey, false)) {
        s.pageLeft = index(std::floor(page->minX - 0.5) - 2, width);
        s.pageRight = index(std::ceil(page->maxX - 0.5) + 3, width);
        s.pageTop = index(std::floor(page->minY - 0.5) - 2, height);
        s.pageBottom = index(std::ceil(page->maxY - 0.5) + 3, height);
    }
    // A ray meeting the back plane meets the front one up to this much nearer or farther.
    const double behind = std::max(0.0, -double(s.thickness)) / 0.045;
    double spread = widestEdge(f, s.o[2] + behind) * 2 + 1;
    for (int attempt = 0; attempt < 4; ++attempt) {
        const std::optional<ScreenBox> box = screenBox(s, f, s.ex + s.reach + spread, s.ey + s.reach + spread, true);
        if (!box)
            return;
        if (widestEdge(f, box->deepest + behind) <= spread) {
            s.left = index(std::floor(box->minX - 0.5) - 2, width);
            s.right = index(std::ceil(box->maxX - 0.5) + 3, width);
            s.top = index(std::floor(box->minY - 0.5) - 2, height);
            s.bottom = index(std::ceil(box->maxY - 0.5) + 3, height);
            return;
        }
        spread = widestEdge(f, box->deepest + behind) * 1.5 + 1;
    }
}

// True when an opaque surface covers the tile whose pixels span [left, right] x [top, bottom] wholly with its page:
// every pixel there shows it alone, whatever lies under it. The rays there meet its front plane within its rectangle
// drawn in by its edge's anti-aliasing and rounding, squarely enough; the set of such pixels is convex, and where
// they meet it is nearest and least square at the tile's corners.
bool covers(const film::Surface& s, const film::Frame& f, int left, int top, int right, int bottom)
{
    if (s.alpha != 1.0f || left < s.left || right >= s.right || top < s.top || bottom >= s.bottom || left < s.pageLeft
        || right >= s.pageRight || top < s.pageTop || bottom >= s.pageBottom)
        return false;
    Hit hits[4];
    double deepest = 0;
    int at = 0;
    for (const int x : {left, right})
        for (const int y : {top, bottom}) {
            hits[at] = hitOf(f, s, x + 0.5, y + 0.5);
            if (!(hits[at].facing >= 0.046 && hits[at].depth > 0))
                return false;
            deepest = std::max(deepest, hits[at].depth);
            ++at;
        }
    // A rounded corner of radius r lies within r (1 - 1/√2) of the square corner along its diagonal.
    const double inset = 0.62 * widestEdge(f, deepest) + s.radius * (1 - std::sqrt(0.5)) + 0.05;
    for (const Hit& hit : hits)
        if (!(std::abs(hit.x) <= s.ex - inset && std::abs(hit.y) <= s.ey - inset))
            return false;
    return true;
}

film::Texture textureOf(const QImage& image)
{
    return {reinterpret_cast<const std::uint32_t*>(image.constBits()), image.width(), image.height(),
        int(image.bytesPerLine() / 4)};
}

// The frame's constants, read from its block once (entries past its end read as zeros, as on the GPU).
struct Prepared {
    film::Frame frame{};
    std::vector<film::Surface> surfaces;
    film::Texture plates[3];
    std::vector<std::uint8_t> covering;

    Prepared(std::span<const float> block, const FilmKernelInputs& in, const QImage& result, int firstRow, int endRow)
    {
        const std::size_t entries = block.size() / 4;
        const auto g = [&](std::size_t i, int c) { return i < entries ? block[4 * i + std::size_t(c)] : 0.0f; };
        film::Frame& f = frame;
        f.screenW = g(0, 0), f.screenH = g(0, 1), f.focal = g(0, 2), f.unit = g(0, 3);
        f.paneW = g(1, 0), f.paneH = g(1, 1), f.bar = g(1, 2);
        f.subjectX = g(2, 0), f.subjectY = g(2, 1), f.shade = g(2, 2), f.focusBlur = g(2, 3);
        f.sweep = g(3, 0), f.intensity = g(3, 3);
        f.liveX = g(4, 0), f.liveY = g(4, 1), f.liveW = g(4, 2), f.liveH = g(4, 3);
        f.live = textureOf(*in.live);
        f.stage = textureOf(*in.stage);
        f.chrome = textureOf(*in.chrome);
        f.stageAtCanvas = in.stage->width() == result.width() && in.stage->height() == result.height()
            && float(result.width()) == f.screenW && float(result.height()) == f.screenH;
        plates[0] = textureOf(*in.hero);
        plates[1] = textureOf(*in.left);
        plates[2] = textureOf(*in.right);

        const float unit = f.unit;
        const int count = std::max(0, int(g(3, 1)));
        for (int i = 0; i < count; ++i) {
            const std::size_t at = 8 + 5 * std::size_t(i);
            // A surface whose axes are past the block's end faces nowhere and draws nothing.
            if (at + 2 >= entries)
                break;
            film::Surface s{};
            for (int c = 0; c < 3; ++c) {
                s.o[c] = g(at, c);
                s.x[c] = g(at + 1, c);
                s.y[c] = g(at + 2, c);
            }
            s.n[0] = s.x[1] * s.y[2] - s.x[2] * s.y[1];
            s.n[1] = s.x[2] * s.y[0] - s.x[0] * s.y[2];
            s.n[2] = s.x[0] * s.y[1] - s.x[1] * s.y[0];
            s.originDepth = s.o[0] * s.n[0] + s.o[1] * s.n[1] + s.o[2] * s.n[2];
            s.alpha = g(at, 3);
            s.exposure = g(at + 1, 3);
            s.weight = g(at + 2, 3);
            s.cx = g(at + 3, 0), s.cy = g(at + 3, 1);
            s.ex = g(at + 3, 2) * 0.5f, s.ey = g(at + 3, 3) * 0.5f;
            const int plate = int(g(at + 4, 0));
            s.inset = g(at + 4, 1) > 0.0f;
            s.radius = std::min(s.inset ? 12.0f * unit : g(1, 3), std::min(s.ex, s.ey));
            s.thickness = (s.inset ? 4.5f : 7.5f) * unit * f.intensity;
            s.reach = 152.0f * unit;
            s.lift = (s.inset ? 14.0f : 21.0f) * unit;
            s.softScale = 1.0f / ((s.inset ? 27.0f : 49.0f) * unit);
            s.contactScale = 1.0f / ((s.inset ? 7.0f : 10.0f) * unit);
            s.strength = s.inset ? 0.40f : 0.46f + (0.22f - 0.46f) * g(3, 2);
            s.rimWidth = 1.24f * unit;
            const int crop = plate == 1 ? 5 : (plate == 2 ? 6 : 7);
            s.still = &plates[plate == 1 ? 0 : (plate == 2 ? 1 : 2)];
            s.stillX = g(std::size_t(crop), 0), s.stillY = g(std::size_t(crop), 1);
            s.stillW = g(std::size_t(crop), 2), s.stillH = g(std::size_t(crop), 3);
            bound(s, f, result.width(), result.height());
            surfaces.push_back(s);
        }
        f.surfaces = surfaces.data();
        f.count = int(surfaces.size());
        sortTiles(firstRow, endRow, result.width(), result.height());
    }

    // For each tile of the rows [firstRow, endRow), the last surface that covers it with its page, plus one, or 0.
    void sortTiles(int firstRow, int endRow, int width, int height)
    {
        film::Frame& f = frame;
        firstRow = std::max(firstRow, 0), endRow = std::min(endRow, height);
        f.firstTileRow = firstRow / film::tileSide;
        f.tileColumns = (width + film::tileSide - 1) / film::tileSide;
        const int tileRows = endRow > firstRow ? (endRow - 1) / film::tileSide + 1 - f.firstTileRow : 0;
        covering.assign(std::size_t(tileRows) * std::size_t(f.tileColumns), 0);
        const int last = std::min(f.count, 255) - 1;
        for (int row = 0; row < tileRows; ++row) {
            const int top = (f.firstTileRow + row) * film::tileSide;
            const int bottom = std::min(top + film::tileSide, height) - 1;
            for (int column = 0; column < f.tileColumns; ++column) {
                const int left = column * film::tileSide, right = std::min(left + film::tileSide, width) - 1;
                for (int i = last; i >= 0; --i)
                    if (covers(surfaces[std::size_t(i)], f, left, top, right, bottom)) {
                        covering[std::size_t(row * f.tileColumns + column)] = std::uint8_t(i + 1);
                        break;
                    }
            }
        }
        f.covering = covering.data();
    }
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;
};

} // namespace

FilmKernelLoops fastestFilmKernelLoops()
{
#if defined(__x86_64__) || defined(__i386__)
    static const FilmKernelLoops chosen = [] {
        if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma"))
            return FilmKernelLoops::portable;
        return runsAvx512() ? FilmKernelLoops::avx512 : FilmKernelLoops::avx2;
    }();
    return chosen;
#else
    return FilmKernelLoops::portable;
#endif
}

void filmCameraOnCpu(std::span<const float> block, const FilmKernelInputs& in, QImage& result, int firstRow, int endRow,
    FilmKernelLoops loops)
{
    const Prepared prepared(block, in, result, firstRow, endRow);
    const film::Target out{result.bits(), result.bytesPerLine(), result.width(), result.height()};
#if defined(__x86_64__) || defined(__i386__)
    if (loops == FilmKernelLoops::avx2) {
        film::avx2Rows(prepared.frame, out, firstRow, endRow);
        return;
    }
    if (loops == FilmKernelLoops::avx512) {
        film::avx512Rows(prepared.frame, out, firstRow, endRow);
        return;
    }
#endif
    film::Kernel<OneLane>::rows(prepared.frame, out, firstRow, endRow);
}

} // namespace kestrava
