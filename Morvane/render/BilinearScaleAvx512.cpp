#include "render/BilinearRows.h"

#if defined(__x86_64__) || defined(__i386__)

#include "base/Intrinsics.h"

#include <algorithm>

// Everything below is built for AVX-512 (F, BW and VL) and PREFETCHW, which every processor with AVX-512 has; the
// standard headers above are not.
#pragma GCC target("avx2,avx512f,avx512bw,avx512vl,prfchw")

// The same integer sums as the portable loops, so the bytes are theirs, but both blends of eight output pixels at
// once: their source pixels lie within sixteen of the first (the source is at most twice the target's size), whose
// rows are blended into 64 words in two registers (maddubs, as the AVX2 loops do), from which each output pixel's
// two neighbours are picked as word pairs (permutex2var) and weighed (madd). The blended rows never leave the
// registers.

namespace kestrava::paint {

namespace {

constexpr int one = 128;
constexpr int rounding = one * one / 2;
constexpr int group = 8;
// Source pixels the two registers of blended words hold.
constexpr int held = 16;
// Bytes of the source rows asked for ahead of those blended.
constexpr int ahead = 2048;

// Output pixel i of the row, blended one channel at a time as the portable loops do; for output pixels whose source
// pixels lie too far apart for the registers.
void blendOne(const std::uint8_t* top, const std::uint8_t* bottom, int width, int weight, const std::int32_t* first,
    const std::uint32_t* weights, std::uint8_t* out, int i)
{
    const int left = first[i];
    const int right = std::min(left + 1, width - 1);
    const std::uint32_t a = weights[i] & 0xffff;
    const std::uint32_t b = weights[i] >> 16;
    for (int c = 0; c < 4; ++c) {
        const auto blended = [&](int pixel) {
            return static_cast<std::uint32_t>(top[4 * pixel + c] * (one - weight) + bottom[4 * pixel + c] * weight);
        };
        out[4 * i + c] = static_cast<std::uint8_t>((blended(left) * a + blended(right) * b + rounding) / (one * one));
    }
}

} // namespace

void avx512RowBlend(const std::uint8_t* top, const std::uint8_t* bottom, int width, int weight,
    const std::int32_t* first, const std::uint32_t* weights, std::uint8_t* out, int pixels)
{
    // A weight of 0 leaves 128 for the top row, more than a signed byte holds: the top row then counts twice, 64
    // each time.
    const std::uint8_t* second = weight ? bottom : top;
    const int upper = weight ? one - weight : 64;
    const int lower = weight ? weight : 64;
    const __m512i rowWeights = _mm512_set1_epi16(static_cast<short>((lower << 8) | upper));
    // Pixels 0, 1 | 4, 5 | 8, 9 | 12, 13 of the blended words in one register and 2, 3 | 6, 7 | … in the other, as
    // the 128-bit lanes unpack them, back in order: 0 … 7 and 8 … 15, four words a pixel.
    const __m512i lowOrder = _mm512_setr_epi64(0, 1, 8, 9, 2, 3, 10, 11);
    const __m512i highOrder = _mm512_setr_epi64(4, 5, 12, 13, 6, 7, 14, 15);
    // Each output pixel's pair of words and weights, spread to its four channels.
    const __m512i frontPixels = _mm512_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3);
    const __m512i backPixels = _mm512_add_epi32(frontPixels, _mm512_set1_epi32(4));
    const __m512i channels = _mm512_setr_epi32(0, 0x10001, 0x20002, 0x30003, 0, 0x10001, 0x20002, 0x30003, 0, 0x10001,
        0x20002, 0x30003, 0, 0x10001, 0x20002, 0x30003);
    const __m512i round = _mm512_set1_epi32(rounding);
    for (int i = 0; i < pixels; i += group) {
        const int count = std::min(group, pixels - i);
        const auto lanes = static_cast<__mmask8>((1u << count) - 1);
        const int base = first[i];
        if (first[i + count - 1] + 1 - base >= held) {
            for (int k = i; k < i + count; ++k)
                blendOne(top, second, width, weight, first, weights, out, k);
            continue;
        }
        // The rows are asked for well ahead, and the output for writing: the processor's own guesses fall behind them.
        _mm_prefetch(reinterpret_cast<const char*>(top + 4 * base + ahead), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(second + 4 * base + ahead), _MM_HINT_T0);
        __builtin_prefetch(out + 4 * i + ahead, 1, 3);
        // Past the row's end the words are 0, which only a right neighbour of weight 0 reads.
        __m512i above, below;
        if (base + held <= width) {
            above = _mm512_loadu_si512(top + 4 * base);
            below = _mm512_loadu_si512(second + 4 * base);
        } else {
            const __mmask64 bytes = (__mmask64(1) << (4 * (width - base))) - 1;
            above = _mm512_maskz_loadu_epi8(bytes, top + 4 * base);
            below = _mm512_maskz_loadu_epi8(bytes, second + 4 * base);
        }
        const __m512i low = _mm512_maddubs_epi16(_mm512_unpacklo_epi8(above, below), rowWeights);
        const __m512i high = _mm512_maddubs_epi16(_mm512_unpackhi_epi8(above, below), rowWeights);
        const __m512i front = _mm512_permutex2var_epi64(low, lowOrder, high);
        const __m512i back = _mm512_permutex2var_epi64(low, highOrder, high);

        // The word of channel 0 of each output pixel's left neighbour, and of its right one 16 bits up.
        const bool whole = count == group;
        const __m256i from
            = _mm256_sub_epi32(whole ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(first + i))
                                     : _mm256_mask_loadu_epi32(_mm256_set1_epi32(base), lanes, first + i),
                _mm256_set1_epi32(base));
        const __m256i words = _mm256_add_epi32(
            _mm256_or_si256(_mm256_slli_epi32(from, 2), _mm256_slli_epi32(from, 18)), _mm256_set1_epi32(4 << 16));
        const __m512i pairs = _mm512_castsi256_si512(words);
        const __m512i pickFront = _mm512_add_epi32(_mm512_permutexvar_epi32(frontPixels, pairs), channels);
        const __m512i pickBack = _mm512_add_epi32(_mm512_permutexvar_epi32(backPixels, pairs), channels);
        const __m512i weighed
            = _mm512_castsi256_si512(whole ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + i))
                                           : _mm256_maskz_loadu_epi32(lanes, weights + i));
        const __m512i frontSums = _mm512_madd_epi16(
            _mm512_permutex2var_epi16(front, pickFront, back), _mm512_permutexvar_epi32(frontPixels, weighed));
        const __m512i backSums = _mm512_madd_epi16(
            _mm512_permutex2var_epi16(front, pickBack, back), _mm512_permutexvar_epi32(backPixels, weighed));
        const __m128i frontBytes = _mm512_cvtepi32_epi8(_mm512_srli_epi32(_mm512_add_epi32(frontSums, round), 14));
        const __m128i backBytes = _mm512_cvtepi32_epi8(_mm512_srli_epi32(_mm512_add_epi32(backSums, round), 14));
        const __m256i both = _mm256_inserti128_si256(_mm256_castsi128_si256(frontBytes), backBytes, 1);
        if (whole)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * i), both);
        else
            _mm256_mask_storeu_epi32(out + 4 * i, lanes, both);
    }
}

} // namespace kestrava::paint

#endif
