#include "render/FilmKernel.h"

#include <algorithm>
#include <cmath>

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

struct V2 {
    float x = 0, y = 0;
};
struct V3 {
    float x = 0, y = 0, z = 0;
};

V2 operator+(V2 a, V2 b)
{
    return {a.x + b.x, a.y + b.y};
}
V2 operator-(V2 a, V2 b)
{
    return {a.x - b.x, a.y - b.y};
}
V2 operator*(V2 a, V2 b)
{
    return {a.x * b.x, a.y * b.y};
}
V2 operator/(V2 a, V2 b)
{
    return {a.x / b.x, a.y / b.y};
}
V2 operator*(V2 a, float k)
{
    return {a.x * k, a.y * k};
}
V2 operator/(V2 a, float k)
{
    return {a.x / k, a.y / k};
}
V2 operator/(float k, V2 a)
{
    return {k / a.x, k / a.y};
}
float length(V2 a)
{
    return std::sqrt(a.x * a.x + a.y * a.y);
}

V3 operator+(V3 a, V3 b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
V3 operator-(V3 a, V3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V3 operator*(V3 a, V3 b)
{
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
V3 operator*(V3 a, float k)
{
    return {a.x * k, a.y * k, a.z * k};
}
V3 operator/(V3 a, float k)
{
    return {a.x / k, a.y / k, a.z / k};
}
float dot(V3 a, V3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
float length(V3 a)
{
    return std::sqrt(dot(a, a));
}
V3 cross(V3 a, V3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float saturate(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}
float mix(float a, float b, float k)
{
    return a + (b - a) * k;
}
V3 mix(V3 a, V3 b, float k)
{
    return a + (b - a) * k;
}
float smoothstep(float e0, float e1, float v)
{
    const float k = saturate((v - e0) / (e1 - e0));
    return k * k * (3 - 2 * k);
}

float rounded(V2 p, V2 e, float r)
{
    const V2 d{std::abs(p.x) - e.x + r, std::abs(p.y) - e.y + r};
    return length(V2{std::max(d.x, 0.0f), std::max(d.y, 0.0f)}) + std::min(std::max(d.x, d.y), 0.0f) - r;
}

// Bilinear, normalised coordinates, clamped to the edge; RGB of a premultiplied BGRA picture.
V3 linearEdge(const QImage& image, V2 uv)
{
    const int width = image.width(), height = image.height();
    const float u = uv.x * float(width) - 0.5f, v = uv.y * float(height) - 0.5f;
    const float fu = std::floor(u), fv = std::floor(v);
    const float a = u - fu, b = v - fv;
    const auto clampIndex = [](float at, int size) { return int(std::clamp(at, 0.0f, float(size - 1))); };
    const int x0 = clampIndex(fu, width), x1 = clampIndex(fu + 1, width);
    const int y0 = clampIndex(fv, height), y1 = clampIndex(fv + 1, height);
    const auto texel = [&image](int x, int y) {
        const uchar* bytes = image.constScanLine(y) + 4 * x;
        return V3{bytes[2] / 255.0f, bytes[1] / 255.0f, bytes[0] / 255.0f};
    };
    const V3 top = mix(texel(x0, y0), texel(x1, y0), a);
    const V3 bottom = mix(texel(x0, y1), texel(x1, y1), a);
    return mix(top, bottom, b);
}

V3 readPanel(const QImage& image, V2 uv, V2 spread)
{
    const V3 c = linearEdge(image, uv);
    if (spread.x * float(image.width()) < 0.37f)
        return c;
    const V2 a = spread * V2{0.82f, 0.38f};
    const V2 b = spread * V2{-0.38f, 0.82f};
    return (c * 2 + linearEdge(image, uv + a) + linearEdge(image, uv - a) + linearEdge(image, uv + b)
               + linearEdge(image, uv - b))
        / 6;
}

struct Entry {
    float x, y, z, w;
    V2 xy() const { return {x, y}; }
    V2 zw() const { return {z, w}; }
    V3 xyz() const { return {x, y, z}; }
};

uchar byteOf(float v)
{
    return uchar(std::lround(saturate(v) * 255.0f));
}

} // namespace

void filmCameraOnCpu(std::span<const float> block, const FilmKernelInputs& in, QImage& result, int firstRow, int endRow)
{
    const auto entries = std::span(reinterpret_cast<const Entry*>(block.data()), block.size() / 4);
    const auto g = [&entries](std::size_t i) { return i < entries.size() ? entries[i] : Entry{0, 0, 0, 0}; };
    const V2 screen = g(0).xy();
    const float f = g(0).z, unit = g(0).w;
    const V2 pane = g(1).xy();
    const float bar = g(1).z;
    const V2 subject = g(2).xy();
    const float sweep = g(3).x, intensity = g(3).w;
    const int count = int(g(3).y);
    const V3 tint{0.87f, 0.92f, 1.0f};

    for (int py = std::max(firstRow, 0); py < std::min(endRow, result.height()); ++py) {
        uchar* row = result.scanLine(py);
        for (int px = 0; px < result.width(); ++px) {
            const V2 p{float(px) + 0.5f, float(py) + 0.5f};
            const V2 uv = p / screen;
            const V2 centred = (p - screen * 0.5f) / f;
            const V3 ray{centred.x, centred.y, 1.0f};
            V3 color = linearEdge(*in.stage, uv);

            for (int i = 0; i < count; ++i) {
                const std::size_t at = 8 + 5 * std::size_t(i);
                const V3 o = g(at).xyz();
                const float alpha = g(at).w;
                const V3 X = g(at + 1).xyz();
                const float exposure = g(at + 1).w;
                const V3 Y = g(at + 2).xyz();
                const float weight = g(at + 2).w;
                const V2 c = g(at + 3).xy();
                const V2 e = g(at + 3).zw() * 0.5f;
                const int plate = int(g(at + 4).x);
                const bool inset = g(at + 4).y > 0.0f;

                const V3 n = cross(X, Y);
                const float facing = dot(n, ray);
                if (facing < 0.045f)
                    continue;
                const float z = dot(o, n) / facing;
                if (z <= 0.0f)
                    continue;
                const V3 h = ray * z - o;
                const V2 local{dot(h, X), dot(h, Y)};
                const V2 coord = local + c;
                const float r = std::min(inset ? 12.0f * unit : g(1).w, std::min(e.x, e.y));
                const float front = rounded(local, e, r);
                const float aa = std::max(0.15f, z / f) * std::clamp(1.0f / std::sqrt(facing), 0.74f, 1.8f);
                const float thickness = (inset ? 4.5f : 7.5f) * unit * intensity;
                const V2 side = V2{dot(ray, X), dot(ray, Y)} * (thickness / facing);
                const float back = rounded(local + side, e, r);
                const float shell = std::min(front, back);
                if (shell > 152.0f * unit + aa)
                    continue;

                const float shadowD = rounded(local + side - V2{0.0f, (inset ? 14.0f : 21.0f) * unit}, e, r);
                const float soft = std::max(shadowD / ((inset ? 27.0f : 49.0f) * unit), 0.0f);
                const float contact = std::max(shell / ((inset ? 7.0f : 10.0f) * unit), 0.0f);
                const float strength = inset ? 0.40f : mix(0.46f, 0.22f, g(3).z);
                color = color * (1.0f - (strength * std::exp(-soft * soft) + 0.22f * std::exp(-contact)) * alpha);
                if (shell > aa)
                    continue;

                const V2 q = local / e;
                const float key = saturate(0.48f - 0.28f * q.x - 0.42f * q.y + 0.12f * n.x);
                V3 edge = mix(V3{0.075f, 0.077f, 0.09f}, V3{0.72f, 0.75f, 0.8f}, key);
                const float line = saturate(front / std::max(length(side), aa));
                edge = edge * (0.58f + 0.42f * std::cos(5.0f * line));
                color = mix(color, edge, alpha * (1.0f - smoothstep(-aa, aa, back)));
                if (front > aa)
                    continue;

                const V2 area{pane.x, pane.y - bar};
                const V2 point = (coord - V2{0.0f, bar}) / area;
                const float dist = length(((coord - subject) / pane) * V2{1.02f, 0.86f});
                const float blur = inset ? 0.0f : g(2).w * smoothstep(0.12f, 0.74f, dist);
                const V2 aperture = (0.39f * aa + 4.3f * unit * blur * blur) / area;

                V3 texel;
                if (coord.y < bar) {
                    texel = linearEdge(*in.chrome, (coord + (screen - pane) * 0.5f) / screen);
                } else {
                    Entry k = g(4);
                    V2 pos = k.xy() + point * k.zw();
                    texel = weight < 1.0f ? readPanel(*in.live, pos, aperture * k.zw()) : V3{};
                    if (weight > 0.0f) {
                        k = g(plate == 1 ? 5 : (plate == 2 ? 6 : 7));
                        pos = k.xy() + point * k.zw();
                        const QImage& still = plate == 1 ? *in.hero : (plate == 2 ? *in.left : *in.right);
                        texel = mix(texel, readPanel(still, pos, aperture * k.zw()), weight);
                    }
                }

                const float grazing = saturate(1.0f - facing / length(ray));
                const float fresnel = grazing * grazing;
                const float falloff = inset ? 0.0f : g(2).z * smoothstep(0.115f, 0.615f, dist);
                float glint = 0.0f;
                if (sweep > -0.75f) {
                    const float s = coord.x / pane.x + (coord.y / pane.y - 0.5f) * 0.24f - sweep;
                    glint = 0.086f * std::exp(-76.0f * s * s) * intensity;
                }
                const float rim = 1.0f - smoothstep(0.0f, std::max(1.24f * unit, 1.2f * aa), -front);
                texel = texel * (exposure * (1.0f - falloff));
                texel = texel + tint * (glint + 0.10f * fresnel * key) * (V3{1, 1, 1} - texel);
                texel = mix(texel, tint, rim * saturate(0.10f + 0.52f * key + 5.0f * glint + 0.38f * fresnel));
                color = mix(color, texel, alpha * (1.0f - smoothstep(-0.62f * aa, 0.62f * aa, front)));
            }
            uchar* out = row + 4 * px;
            out[0] = byteOf(color.z);
            out[1] = byteOf(color.y);
            out[2] = byteOf(color.x);
            out[3] = 255;
        }
    }
}

} // namespace kestrava
