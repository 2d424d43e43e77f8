#if defined(__x86_64__) || defined(__i386__)

#include "base/Intrinsics.h"

#include <cstddef>
#include <cstdint>

// Everything below is built for AVX-512 (F, BW, DQ and VL) with FMA; the standard headers above are not, as in the
// AVX2 loops.
#pragma GCC target("avx2,fma,avx512f,avx512bw,avx512dq,avx512vl")

#include "render/FilmKernelLanes.h"

namespace kestrava::film {

namespace {

struct M16 {
    __mmask16 m;
    M16 operator&(M16 other) const { return {__mmask16(m & other.m)}; }
};

struct F16 {
    __m512 v;
    F16(float s)
        : v(_mm512_set1_ps(s))
    {
    }
    F16(__m512 lanes)
        : v(lanes)
    {
    }
    F16 operator-() const { return {_mm512_xor_ps(v, _mm512_set1_ps(-0.0f))}; }
};

// (Operators at namespace scope, as in the AVX2 loops.)
F16 operator+(F16 a, F16 b)
{
    return {_mm512_add_ps(a.v, b.v)};
}
F16 operator-(F16 a, F16 b)
{
    return {_mm512_sub_ps(a.v, b.v)};
}
F16 operator*(F16 a, F16 b)
{
    return {_mm512_mul_ps(a.v, b.v)};
}
F16 operator/(F16 a, F16 b)
{
    return {_mm512_div_ps(a.v, b.v)};
}
M16 operator<(F16 a, F16 b)
{
    return {_mm512_cmp_ps_mask(a.v, b.v, _CMP_LT_OQ)};
}
M16 operator>(F16 a, F16 b)
{
    return {_mm512_cmp_ps_mask(a.v, b.v, _CMP_GT_OQ)};
}
M16 operator<=(F16 a, F16 b)
{
    return {_mm512_cmp_ps_mask(a.v, b.v, _CMP_LE_OQ)};
}
M16 operator>=(F16 a, F16 b)
{
    return {_mm512_cmp_ps_mask(a.v, b.v, _CMP_GE_OQ)};
}

// e^x for x ≤ 0, by the AVX2 loops' polynomial.
F16 expOf(F16 x)
{
    const __m512 low = _mm512_set1_ps(-87.0f);
    const __m512 clamped = _mm512_min_ps(_mm512_max_ps(x.v, low), _mm512_setzero_ps());
    const __m512 n = _mm512_roundscale_ps(
        _mm512_mul_ps(clamped, _mm512_set1_ps(1.44269504088896341f)), _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    __m512 r = _mm512_fnmadd_ps(n, _mm512_set1_ps(0.693359375f), clamped);
    r = _mm512_fnmadd_ps(n, _mm512_set1_ps(-2.12194440e-4f), r);
    __m512 p = _mm512_set1_ps(1.9875691500e-4f);
    p = _mm512_fmadd_ps(p, r, _mm512_set1_ps(1.3981999507e-3f));
    p = _mm512_fmadd_ps(p, r, _mm512_set1_ps(8.3334519073e-3f));
    p = _mm512_fmadd_ps(p, r, _mm512_set1_ps(4.1665795894e-2f));
    p = _mm512_fmadd_ps(p, r, _mm512_set1_ps(1.6666665459e-1f));
    p = _mm512_fmadd_ps(p, r, _mm512_set1_ps(5.0000001201e-1f));
    p = _mm512_fmadd_ps(_mm512_mul_ps(p, r), r, _mm512_add_ps(r, _mm512_set1_ps(1.0f)));
    const __m512i scale = _mm512_slli_epi32(_mm512_add_epi32(_mm512_cvtps_epi32(n), _mm512_set1_epi32(127)), 23);
    const __m512 result = _mm512_mul_ps(p, _mm512_castsi512_ps(scale));
    return {_mm512_maskz_mov_ps(_mm512_cmp_ps_mask(x.v, low, _CMP_GE_OQ), result)};
}

// cos x for 0 ≤ x ≤ 2π, by the AVX2 loops' polynomial.
F16 cosOf(F16 x)
{
    const __m512 pi = _mm512_set1_ps(3.14159265358979f);
    __m512 y = _mm512_min_ps(x.v, _mm512_sub_ps(_mm512_set1_ps(6.28318530717959f), x.v));
    const __mmask16 flip = _mm512_cmp_ps_mask(y, _mm512_set1_ps(1.57079632679490f), _CMP_GT_OQ);
    y = _mm512_mask_blend_ps(flip, y, _mm512_sub_ps(pi, y));
    const __m512 y2 = _mm512_mul_ps(y, y);
    __m512 p = _mm512_set1_ps(1.0f / 479001600.0f);
    p = _mm512_fmadd_ps(p, y2, _mm512_set1_ps(-1.0f / 3628800.0f));
    p = _mm512_fmadd_ps(p, y2, _mm512_set1_ps(1.0f / 40320.0f));
    p = _mm512_fmadd_ps(p, y2, _mm512_set1_ps(-1.0f / 720.0f));
    p = _mm512_fmadd_ps(p, y2, _mm512_set1_ps(1.0f / 24.0f));
    p = _mm512_fmadd_ps(p, y2, _mm512_set1_ps(-0.5f));
    p = _mm512_fmadd_ps(p, y2, _mm512_set1_ps(1.0f));
    return {_mm512_mask_blend_ps(flip, p, _mm512_xor_ps(p, _mm512_set1_ps(-0.0f)))};
}

F16 channel(__m512i bgra, int shift)
{
    const __m512i byte = _mm512_and_si512(_mm512_srli_epi32(bgra, shift), _mm512_set1_epi32(255));
    return {_mm512_mul_ps(_mm512_cvtepi32_ps(byte), _mm512_set1_ps(1.0f / 255.0f))};
}

Rgb<F16> channels(__m512i bgra)
{
    return {channel(bgra, 16), channel(bgra, 8), channel(bgra, 0)};
}

// Clamped to 0…size - 1; not a number reads 0.
__m512i indexIn(__m512 at, int size)
{
    return _mm512_cvttps_epi32(_mm512_min_ps(_mm512_max_ps(at, _mm512_setzero_ps()), _mm512_set1_ps(float(size - 1))));
}

__m512i gathered(const Texture& t, __m512i at)
{
    return _mm512_i32gather_epi32(at, t.pixels, 4);
}

// A lane's texel at `at` and the one right of it.
struct TexelPairs {
    __m512i left, right;
};

TexelPairs pairsAt(const Texture& t, __m512i at)
{
    // The texels the next lanes along the row read, and those four rows down, are asked for ahead, as in the AVX2
    // loops.
    const int last = _mm_extract_epi32(_mm512_extracti32x4_epi32(at, 3), 3);
    _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<std::uintptr_t>(t.pixels + last) + 128), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<std::uintptr_t>(t.pixels + last) + 128
                     + 4 * sizeof(std::uint32_t) * std::uintptr_t(t.stride)),
        _MM_HINT_T1);
    const __m512i first = _mm512_i32gather_epi64(_mm512_castsi512_si256(at), t.pixels, 4);
    const __m512i second = _mm512_i32gather_epi64(_mm512_extracti64x4_epi64(at, 1), t.pixels, 4);
    const __m512i even = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
    const __m512i odd = _mm512_add_epi32(even, _mm512_set1_epi32(1));
    return {_mm512_permutex2var_epi32(first, even, second), _mm512_permutex2var_epi32(first, odd, second)};
}

// Clamped to 0…1; not a number is 0.
__m512 unitWeight(__m512 k)
{
    return _mm512_min_ps(_mm512_max_ps(k, _mm512_setzero_ps()), _mm512_set1_ps(1.0f));
}

// A weight of 0…1 as a 15-bit fraction in both 16-bit halves of its lane.
__m512i fraction(__m512 k)
{
    const __m512i q = _mm512_cvtps_epi32(_mm512_mul_ps(k, _mm512_set1_ps(32767.0f)));
    return _mm512_or_si512(q, _mm512_slli_epi32(q, 16));
}

// p + (q - p) k in each 16-bit half, for values of at most 255 << 6 and a 15-bit fraction k.
__m512i towards(__m512i p, __m512i q, __m512i k)
{
    return _mm512_add_epi16(p, _mm512_mulhrs_epi16(_mm512_sub_epi16(q, p), k));
}

// Two of each texel's channels, from bit `shift` and 16 above it, as 16-bit halves with six bits below a level; mixed
// from each pair's left texel towards its right by `k`.
__m512i across(const TexelPairs& row, int shift, __m512i k)
{
    const __m512i byteMask = _mm512_set1_epi32(0x00ff00ff);
    const __m512i left = _mm512_slli_epi16(_mm512_and_si512(_mm512_srli_epi32(row.left, shift), byteMask), 6);
    const __m512i right = _mm512_slli_epi16(_mm512_and_si512(_mm512_srli_epi32(row.right, shift), byteMask), 6);
    return towards(left, right, k);
}

// A channel with six bits below a level, as 0…1.
F16 levels(__m512i fixed)
{
    return {_mm512_mul_ps(_mm512_cvtepi32_ps(fixed), _mm512_set1_ps(1.0f / (255.0f * 64.0f)))};
}

Rgb<F16> mixed(const Rgb<F16>& p, const Rgb<F16>& q, F16 k)
{
    return {p.x + (q.x - p.x) * k, p.y + (q.y - p.y) * k, p.z + (q.z - p.z) * k};
}

__m512i byteOf(F16 v)
{
    const __m512 unit = _mm512_min_ps(_mm512_max_ps(v.v, _mm512_setzero_ps()), _mm512_set1_ps(1.0f));
    return _mm512_cvttps_epi32(_mm512_fmadd_ps(unit, _mm512_set1_ps(255.0f), _mm512_set1_ps(0.5f)));
}

// Sixteen pixels at once, as the AVX2 loops draw eight.
struct SixteenLanes {
    using F = F16;
    using M = M16;
    static constexpr int width = 16;

    static F lanes(int px)
    {
        return {_mm512_add_ps(
            _mm512_set1_ps(float(px)), _mm512_setr_ps(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15))};
    }
    static bool any(M m) { return m.m != 0; }
    static F select(M m, F a, F b) { return {_mm512_mask_blend_ps(m.m, b.v, a.v)}; }
    static F min(F a, F b) { return {_mm512_min_ps(a.v, b.v)}; }
    static F max(F a, F b) { return {_mm512_max_ps(a.v, b.v)}; }
    static F abs(F v) { return {_mm512_abs_ps(v.v)}; }
    static F sqrt(F v) { return {_mm512_sqrt_ps(v.v)}; }
    static F exp(F v) { return expOf(v); }
    static F cos(F v) { return cosOf(v); }

    // Pixels x…x + 15 of row y; those past the row's end repeat its last.
    static Rgb<F> texel(const Texture& t, int x, int y)
    {
        const std::uint32_t* row = t.pixels + std::ptrdiff_t(y) * t.stride;
        if (x + 16 <= t.width)
            return channels(_mm512_loadu_si512(row + x));
        const __m512i at
            = _mm512_min_epi32(_mm512_add_epi32(_mm512_set1_epi32(x),
                                   _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15)),
                _mm512_set1_epi32(t.width - 1));
        return channels(_mm512_i32gather_epi32(at, row, 4));
    }

    // Bilinear, normalised coordinates, clamped to the edge, mixed in fixed point, as in the AVX2 loops.
    static Rgb<F> sample(const Texture& t, F uvX, F uvY)
    {
        const __m512 half = _mm512_set1_ps(0.5f);
        const __m512 u = _mm512_sub_ps(_mm512_mul_ps(uvX.v, _mm512_set1_ps(float(t.width))), half);
        const __m512 v = _mm512_sub_ps(_mm512_mul_ps(uvY.v, _mm512_set1_ps(float(t.height))), half);
        const __m512 fv = _mm512_floor_ps(v);
        const __m512 one = _mm512_set1_ps(1.0f);
        const __m512i stride = _mm512_set1_epi32(t.stride);
        const __m512i y0 = _mm512_mullo_epi32(indexIn(fv, t.height), stride);
        const __m512i y1 = _mm512_mullo_epi32(indexIn(_mm512_add_ps(fv, one), t.height), stride);
        const __m512 b = unitWeight(_mm512_sub_ps(v, fv));
        if (t.width < 2) {
            const __m512i x = indexIn(_mm512_floor_ps(u), t.width);
            return mixed(
                channels(gathered(t, _mm512_add_epi32(y0, x))), channels(gathered(t, _mm512_add_epi32(y1, x))), {b});
        }
        const __m512 x0
            = _mm512_min_ps(_mm512_max_ps(_mm512_floor_ps(u), _mm512_setzero_ps()), _mm512_set1_ps(float(t.width - 2)));
        const __m512i a = fraction(unitWeight(_mm512_sub_ps(u, x0)));
        const __m512i x = _mm512_cvttps_epi32(x0);
        const TexelPairs top = pairsAt(t, _mm512_add_epi32(y0, x)), bottom = pairsAt(t, _mm512_add_epi32(y1, x));
        const __m512i down = fraction(b);
        const __m512i blueRed = towards(across(top, 0, a), across(bottom, 0, a), down);
        const __m512i green = towards(across(top, 8, a), across(bottom, 8, a), down);
        const __m512i low = _mm512_set1_epi32(0xffff);
        return {levels(_mm512_srli_epi32(blueRed, 16)), levels(_mm512_and_si512(green, low)),
            levels(_mm512_and_si512(blueRed, low))};
    }

    // The first `count` (up to sixteen) pixels from x on.
    static void store(std::uint8_t* row, int x, int count, F r, F g, F b)
    {
        const __m512i bgra
            = _mm512_or_si512(_mm512_or_si512(_mm512_set1_epi32(int(0xff000000u)), _mm512_slli_epi32(byteOf(r), 16)),
                _mm512_or_si512(_mm512_slli_epi32(byteOf(g), 8), byteOf(b)));
        if (count >= 16) {
            _mm512_storeu_si512(row + 4 * x, bgra);
            return;
        }
        _mm512_mask_storeu_epi32(row + 4 * x, __mmask16((1u << count) - 1), bgra);
    }
};

} // namespace

void avx512Rows(const Frame& frame, const Target& out, int firstRow, int endRow)
{
    Kernel<SixteenLanes>::rows(frame, out, firstRow, endRow);
}

} // namespace kestrava::film

#endif
