#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

// Everything below is built for AVX2 and FMA. The standard headers above are not, so that no shared inline code of
// theirs is built for this processor only; the kernel's header has nothing shared to build.
#pragma GCC target("avx2,fma")

#include "render/FilmKernelLanes.h"

namespace kestrava::film {

namespace {

struct M8 {
    __m256 m;
    M8 operator&(M8 other) const { return {_mm256_and_ps(m, other.m)}; }
};

struct F8 {
    __m256 v;
    F8(float s)
        : v(_mm256_set1_ps(s))
    {
    }
    F8(__m256 lanes)
        : v(lanes)
    {
    }
    F8 operator-() const { return {_mm256_xor_ps(v, _mm256_set1_ps(-0.0f))}; }
};

// (Operators at namespace scope: hidden friends and lambdas would not be built for AVX2.)
F8 operator+(F8 a, F8 b)
{
    return {_mm256_add_ps(a.v, b.v)};
}
F8 operator-(F8 a, F8 b)
{
    return {_mm256_sub_ps(a.v, b.v)};
}
F8 operator*(F8 a, F8 b)
{
    return {_mm256_mul_ps(a.v, b.v)};
}
F8 operator/(F8 a, F8 b)
{
    return {_mm256_div_ps(a.v, b.v)};
}
M8 operator<(F8 a, F8 b)
{
    return {_mm256_cmp_ps(a.v, b.v, _CMP_LT_OQ)};
}
M8 operator>(F8 a, F8 b)
{
    return {_mm256_cmp_ps(a.v, b.v, _CMP_GT_OQ)};
}
M8 operator<=(F8 a, F8 b)
{
    return {_mm256_cmp_ps(a.v, b.v, _CMP_LE_OQ)};
}
M8 operator>=(F8 a, F8 b)
{
    return {_mm256_cmp_ps(a.v, b.v, _CMP_GE_OQ)};
}

// e^x for x ≤ 0 (larger x are not asked for): Cephes' single-precision polynomial, within about one unit in
// the last place; below -87 the result is 0 rather than a denormal.
F8 expOf(F8 x)
{
    const __m256 low = _mm256_set1_ps(-87.0f);
    const __m256 clamped = _mm256_min_ps(_mm256_max_ps(x.v, low), _mm256_set1_ps(0.0f));
    const __m256 n = _mm256_round_ps(
        _mm256_mul_ps(clamped, _mm256_set1_ps(1.44269504088896341f)), _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    __m256 r = _mm256_fnmadd_ps(n, _mm256_set1_ps(0.693359375f), clamped);
    r = _mm256_fnmadd_ps(n, _mm256_set1_ps(-2.12194440e-4f), r);
    __m256 p = _mm256_set1_ps(1.9875691500e-4f);
    p = _mm256_fmadd_ps(p, r, _mm256_set1_ps(1.3981999507e-3f));
    p = _mm256_fmadd_ps(p, r, _mm256_set1_ps(8.3334519073e-3f));
    p = _mm256_fmadd_ps(p, r, _mm256_set1_ps(4.1665795894e-2f));
    p = _mm256_fmadd_ps(p, r, _mm256_set1_ps(1.6666665459e-1f));
    p = _mm256_fmadd_ps(p, r, _mm256_set1_ps(5.0000001201e-1f));
    p = _mm256_fmadd_ps(_mm256_mul_ps(p, r), r, _mm256_add_ps(r, _mm256_set1_ps(1.0f)));
    const __m256i scale = _mm256_slli_epi32(_mm256_add_epi32(_mm256_cvtps_epi32(n), _mm256_set1_epi32(127)), 23);
    const __m256 result = _mm256_mul_ps(p, _mm256_castsi256_ps(scale));
    return {_mm256_and_ps(result, _mm256_cmp_ps(x.v, low, _CMP_GE_OQ))};
}

// cos x for 0 ≤ x ≤ 2π (the kernel asks for 0…5): folded onto [0, π/2], then a Taylor polynomial to x¹², off by
// less than 1e-8 there.
F8 cosOf(F8 x)
{
    const __m256 pi = _mm256_set1_ps(3.14159265358979f);
    __m256 y = _mm256_min_ps(x.v, _mm256_sub_ps(_mm256_set1_ps(6.28318530717959f), x.v));
    const __m256 flip = _mm256_cmp_ps(y, _mm256_set1_ps(1.57079632679490f), _CMP_GT_OQ);
    y = _mm256_blendv_ps(y, _mm256_sub_ps(pi, y), flip);
    const __m256 y2 = _mm256_mul_ps(y, y);
    __m256 p = _mm256_set1_ps(1.0f / 479001600.0f);
    p = _mm256_fmadd_ps(p, y2, _mm256_set1_ps(-1.0f / 3628800.0f));
    p = _mm256_fmadd_ps(p, y2, _mm256_set1_ps(1.0f / 40320.0f));
    p = _mm256_fmadd_ps(p, y2, _mm256_set1_ps(-1.0f / 720.0f));
    p = _mm256_fmadd_ps(p, y2, _mm256_set1_ps(1.0f / 24.0f));
    p = _mm256_fmadd_ps(p, y2, _mm256_set1_ps(-0.5f));
    p = _mm256_fmadd_ps(p, y2, _mm256_set1_ps(1.0f));
    return {_mm256_blendv_ps(p, _mm256_xor_ps(p, _mm256_set1_ps(-0.0f)), flip)};
}

F8 channel(__m256i bgra, int shift)
{
    const __m256i byte = _mm256_and_si256(_mm256_srli_epi32(bgra, shift), _mm256_set1_epi32(255));
    return {_mm256_mul_ps(_mm256_cvtepi32_ps(byte), _mm256_set1_ps(1.0f / 255.0f))};
}

Rgb<F8> channels(__m256i bgra)
{
    return {channel(bgra, 16), channel(bgra, 8), channel(bgra, 0)};
}

// Clamped to 0…size - 1; not a number reads 0.
__m256i indexIn(__m256 at, int size)
{
    return _mm256_cvttps_epi32(_mm256_min_ps(_mm256_max_ps(at, _mm256_setzero_ps()), _mm256_set1_ps(float(size - 1))));
}

Rgb<F8> mixed(const Rgb<F8>& p, const Rgb<F8>& q, F8 k)
{
    return {p.x + (q.x - p.x) * k, p.y + (q.y - p.y) * k, p.z + (q.z - p.z) * k};
}

__m256i gathered(const Texture& t, __m256i at)
{
    return _mm256_i32gather_epi32(reinterpret_cast<const int*>(t.pixels), at, 4);
}

// A lane's texel at `at` and the one right of it.
struct TexelPairs {
    __m256i left, right;
};

// Texel `at` and the one right of it, as the low half.
__m128i pairAt(const Texture& t, int at)
{
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(t.pixels + at));
}

__m128i pairsAt(const Texture& t, int first, int second)
{
    return _mm_unpacklo_epi64(pairAt(t, first), pairAt(t, second));
}

TexelPairs pairsAt(const Texture& t, __m256i at)
{
    alignas(32) int index[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(index), at);
    // The texels the next lanes along the row read are asked for ahead, as these rows wait on memory otherwise (a
    // prefetch past the picture's end does nothing); so are those four rows down, which the next rows of pixels read
    // where the page is drawn smaller than recorded, into the second-level cache.
    _mm_prefetch(
        reinterpret_cast<const char*>(reinterpret_cast<std::uintptr_t>(t.pixels + index[7]) + 128), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<std::uintptr_t>(t.pixels + index[7]) + 128
                     + 4 * sizeof(std::uint32_t) * std::uintptr_t(t.stride)),
        _MM_HINT_T1);
    // Lanes 0, 1, 4, 5 in one and 2, 3, 6, 7 in the other, so that their halves interleave back in order.
    const __m256 first
        = _mm256_castsi256_ps(_mm256_setr_m128i(pairsAt(t, index[0], index[1]), pairsAt(t, index[4], index[5])));
    const __m256 second
        = _mm256_castsi256_ps(_mm256_setr_m128i(pairsAt(t, index[2], index[3]), pairsAt(t, index[6], index[7])));
    return {_mm256_castps_si256(_mm256_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0))),
        _mm256_castps_si256(_mm256_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1)))};
}

// Clamped to 0…1; not a number is 0.
__m256 unitWeight(__m256 k)
{
    return _mm256_min_ps(_mm256_max_ps(k, _mm256_setzero_ps()), _mm256_set1_ps(1.0f));
}

// A weight of 0…1 as a 15-bit fraction in both 16-bit halves of its lane.
__m256i fraction(__m256 k)
{
    const __m256i q = _mm256_cvtps_epi32(_mm256_mul_ps(k, _mm256_set1_ps(32767.0f)));
    return _mm256_or_si256(q, _mm256_slli_epi32(q, 16));
}

// p + (q - p) k in each 16-bit half, for values of at most 255 << 6 and a 15-bit fraction k.
__m256i towards(__m256i p, __m256i q, __m256i k)
{
    return _mm256_add_epi16(p, _mm256_mulhrs_epi16(_mm256_sub_epi16(q, p), k));
}

// Two of each texel's channels, from bit `shift` and 16 above it, as 16-bit halves with six bits below a level; mixed
// from each pair's left texel towards its right by `k`.
__m256i across(const TexelPairs& row, int shift, __m256i k)
{
    const __m256i byteMask = _mm256_set1_epi32(0x00ff00ff);
    const __m256i left = _mm256_slli_epi16(_mm256_and_si256(_mm256_srli_epi32(row.left, shift), byteMask), 6);
    const __m256i right = _mm256_slli_epi16(_mm256_and_si256(_mm256_srli_epi32(row.right, shift), byteMask), 6);
    return towards(left, right, k);
}

// A channel with six bits below a level, as 0…1.
F8 levels(__m256i fixed)
{
    return {_mm256_mul_ps(_mm256_cvtepi32_ps(fixed), _mm256_set1_ps(1.0f / (255.0f * 64.0f)))};
}

__m256i byteOf(F8 v)
{
    const __m256 unit = _mm256_min_ps(_mm256_max_ps(v.v, _mm256_setzero_ps()), _mm256_set1_ps(1.0f));
    return _mm256_cvttps_epi32(_mm256_fmadd_ps(unit, _mm256_set1_ps(255.0f), _mm256_set1_ps(0.5f)));
}

// Eight pixels at once.
struct EightLanes {
    using F = F8;
    using M = M8;
    static constexpr int width = 8;

    static F lanes(int px)
    {
        return {_mm256_add_ps(_mm256_set1_ps(float(px)), _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7))};
    }
    static bool any(M m) { return _mm256_movemask_ps(m.m) != 0; }
    static F select(M m, F a, F b) { return {_mm256_blendv_ps(b.v, a.v, m.m)}; }
    static F min(F a, F b) { return {_mm256_min_ps(a.v, b.v)}; }
    static F max(F a, F b) { return {_mm256_max_ps(a.v, b.v)}; }
    static F abs(F v) { return {_mm256_andnot_ps(_mm256_set1_ps(-0.0f), v.v)}; }
    static F sqrt(F v) { return {_mm256_sqrt_ps(v.v)}; }
    static F exp(F v) { return expOf(v); }
    static F cos(F v) { return cosOf(v); }

    // Pixels x…x + 7 of row y; those past the row's end repeat its last.
    static Rgb<F> texel(const Texture& t, int x, int y)
    {
        const std::uint32_t* row = t.pixels + std::ptrdiff_t(y) * t.stride;
        if (x + 8 <= t.width)
            return channels(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x)));
        const __m256i at
            = _mm256_min_epi32(_mm256_add_epi32(_mm256_set1_epi32(x), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)),
                _mm256_set1_epi32(t.width - 1));
        return channels(_mm256_i32gather_epi32(reinterpret_cast<const int*>(row), at, 4));
    }

    // Bilinear, normalised coordinates, clamped to the edge; a coordinate that is not a number reads texel 0. Mixed in
    // fixed point, within 1/64 of a level of the portable loops' float.
    static Rgb<F> sample(const Texture& t, F uvX, F uvY)
    {
        const __m256 half = _mm256_set1_ps(0.5f);
        const __m256 u = _mm256_sub_ps(_mm256_mul_ps(uvX.v, _mm256_set1_ps(float(t.width))), half);
        const __m256 v = _mm256_sub_ps(_mm256_mul_ps(uvY.v, _mm256_set1_ps(float(t.height))), half);
        const __m256 fv = _mm256_floor_ps(v);
        const __m256 one = _mm256_set1_ps(1.0f);
        const __m256i stride = _mm256_set1_epi32(t.stride);
        const __m256i y0 = _mm256_mullo_epi32(indexIn(fv, t.height), stride);
        const __m256i y1 = _mm256_mullo_epi32(indexIn(_mm256_add_ps(fv, one), t.height), stride);
        const __m256 b = unitWeight(_mm256_sub_ps(v, fv));
        if (t.width < 2) {
            const __m256i x = indexIn(_mm256_floor_ps(u), t.width);
            return mixed(
                channels(gathered(t, _mm256_add_epi32(y0, x))), channels(gathered(t, _mm256_add_epi32(y1, x))), {b});
        }
        // Each lane reads its two texels of a row at once: the pair's first lies in 0…width - 2, and past either edge
        // the weight takes the edge texel whole.
        const __m256 x0
            = _mm256_min_ps(_mm256_max_ps(_mm256_floor_ps(u), _mm256_setzero_ps()), _mm256_set1_ps(float(t.width - 2)));
        const __m256i a = fraction(unitWeight(_mm256_sub_ps(u, x0)));
        const __m256i x = _mm256_cvttps_epi32(x0);
        const TexelPairs top = pairsAt(t, _mm256_add_epi32(y0, x)), bottom = pairsAt(t, _mm256_add_epi32(y1, x));
        // Blue and red, then green and alpha, in the 16-bit halves of each lane.
        const __m256i down = fraction(b);
        const __m256i blueRed = towards(across(top, 0, a), across(bottom, 0, a), down);
        const __m256i green = towards(across(top, 8, a), across(bottom, 8, a), down);
        const __m256i low = _mm256_set1_epi32(0xffff);
        return {levels(_mm256_srli_epi32(blueRed, 16)), levels(_mm256_and_si256(green, low)),
            levels(_mm256_and_si256(blueRed, low))};
    }

    // The first `count` (up to eight) pixels from x on.
    static void store(std::uint8_t* row, int x, int count, F r, F g, F b)
    {
        const __m256i bgra
            = _mm256_or_si256(_mm256_or_si256(_mm256_set1_epi32(int(0xff000000u)), _mm256_slli_epi32(byteOf(r), 16)),
                _mm256_or_si256(_mm256_slli_epi32(byteOf(g), 8), byteOf(b)));
        auto* out = reinterpret_cast<__m256i*>(row + 4 * x);
        if (count >= 8) {
            _mm256_storeu_si256(out, bgra);
            return;
        }
        const __m256i keep = _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        _mm256_maskstore_epi32(reinterpret_cast<int*>(out), keep, bgra);
    }
};

} // namespace

void avx2Rows(const Frame& frame, const Target& out, int firstRow, int endRow)
{
    Kernel<EightLanes>::rows(frame, out, firstRow, endRow);
}

} // namespace kestrava::film

#endif
