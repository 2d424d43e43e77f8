#include "render/BilinearRows.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

// The same integer sums as the portable loops, so the bytes are theirs. The vertical blend multiplies byte pairs
// (top, bottom) by (128 - w, w) and adds them (maddubs); the horizontal blend does the same with the 16-bit words
// of two neighbouring pixels (madd), two output pixels in each 256-bit register, one in each 128-bit lane.

namespace kestrava::paint {

namespace {

constexpr int rounding = 128 * 128 / 2;

// Output pixels `i` and `i + 1`: their four channels as 32-bit sums, pixel i in the low lane.
[[gnu::target("avx2")]] inline __m256i pixelPair(
    const std::uint16_t* blended, const std::int32_t* first, const std::uint32_t* weights, int i)
{
    // Words a0 a1 a2 a3 b0 b1 b2 b3 of a pixel and its right neighbour, to a0 b0 a1 b1 a2 b2 a3 b3.
    const __m256i interleave = _mm256_setr_epi8(
        0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15, 0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
    const __m128i left = _mm_loadu_si128(reinterpret_cast<const __m128i*>(blended + 4 * first[i]));
    const __m128i right = _mm_loadu_si128(reinterpret_cast<const __m128i*>(blended + 4 * first[i + 1]));
    const __m256i words
        = _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(left), right, 1), interleave);
    const __m256i pair = _mm256_castsi128_si256(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(weights + i)));
    const __m256i spread = _mm256_permutevar8x32_epi32(pair, _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1));
    const __m256i sums = _mm256_add_epi32(_mm256_madd_epi16(words, spread), _mm256_set1_epi32(rounding));
    return _mm256_srli_epi32(sums, 14);
}

} // namespace

[[gnu::target("avx2")]] void avx2VerticalBlend(
    const std::uint8_t* top, const std::uint8_t* bottom, int weight, std::uint16_t* blended, int pixels)
{
    // A weight of 0 leaves 128 for the top row, more than a signed byte holds: the top row then counts twice, 64
    // each time.
    const std::uint8_t* second = weight ? bottom : top;
    const int upper = weight ? 128 - weight : 64;
    const int lower = weight ? weight : 64;
    const __m256i weights = _mm256_set1_epi16(static_cast<short>((lower << 8) | upper));
    int i = 0;
    for (; i + 8 <= pixels; i += 8) {
        const __m256i above = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + 4 * i));
        const __m256i below = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(second + 4 * i));
        const __m256i low = _mm256_maddubs_epi16(_mm256_unpacklo_epi8(above, below), weights);
        const __m256i high = _mm256_maddubs_epi16(_mm256_unpackhi_epi8(above, below), weights);
        auto* out = reinterpret_cast<__m256i*>(blended + 4 * i);
        _mm256_storeu_si256(out, _mm256_permute2x128_si256(low, high, 0x20));
        _mm256_storeu_si256(out + 1, _mm256_permute2x128_si256(low, high, 0x31));
    }
    portableBilinearRows().vertical(top + 4 * i, bottom + 4 * i, weight, blended + 4 * i, pixels - i);
}

[[gnu::target("avx2")]] void avx2HorizontalBlend(const std::uint16_t* blended, const std::int32_t* first,
    const std::uint32_t* weights, std::uint8_t* out, int pixels)
{
    int i = 0;
    for (; i + 8 <= pixels; i += 8) {
        // Packed lane by lane: pixels 0, 2 | 1, 3 and 4, 6 | 5, 7 as words, then 0, 2, 4, 6 | 1, 3, 5, 7 as bytes.
        const __m256i front
            = _mm256_packs_epi32(pixelPair(blended, first, weights, i), pixelPair(blended, first, weights, i + 2));
        const __m256i back
            = _mm256_packs_epi32(pixelPair(blended, first, weights, i + 4), pixelPair(blended, first, weights, i + 6));
        const __m256i bytes = _mm256_packus_epi16(front, back);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * i),
            _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7)));
    }
    portableBilinearRows().horizontal(blended, first + i, weights + i, out + 4 * i, pixels - i);
}

} // namespace kestrava::paint

#endif
