#include "platform/media/Yuv420Rows.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

// Sixteen pixels of both rows a step, as 16-bit words multiplied and summed in pairs into 32 bits (madd), which is
// exact, so the bytes are those of the portable loops. The A byte is replaced by G: luma then weighs (B, G) by
// (yb, yg - 32767) and (R, G) by (yr, 32767), so that every weight fits a signed word; chroma weighs the fourth
// word 0. AVX2 works in two 128-bit lanes, hence the shuffles back to pixel order.

namespace kestrava::media {

namespace {

// The B, G, R, G words of 8 pixels: pixels 0, 1 | 4, 5 in `low` and 2, 3 | 6, 7 in `high`.
struct Words {
    __m256i low, high;
};

[[gnu::target("avx2")]] inline Words wordsOf(const std::uint8_t* bgra, __m256i gForA)
{
    const __m256i pixels = _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(bgra)), gForA);
    const __m256i zero = _mm256_setzero_si256();
    return {_mm256_unpacklo_epi8(pixels, zero), _mm256_unpackhi_epi8(pixels, zero)};
}

// The 2 × 2 sums of 8 pixels of two rows: 4 chroma samples, 0, 1 | 2, 3.
[[gnu::target("avx2")]] inline __m256i sumsOf(Words above, Words below)
{
    const __m256i low = _mm256_add_epi16(above.low, below.low);
    const __m256i high = _mm256_add_epi16(above.high, below.high);
    return _mm256_add_epi16(_mm256_unpacklo_epi64(low, high), _mm256_unpackhi_epi64(low, high));
}

// (weights · words + round) >> bits for every group of four words: those of `first` in lane order, then those of
// `second`, lane by lane.
[[gnu::target("avx2")]] inline __m256i dot(__m256i first, __m256i second, __m256i weights, __m256i round, int bits)
{
    const __m256i sums = _mm256_hadd_epi32(_mm256_madd_epi16(first, weights), _mm256_madd_epi16(second, weights));
    return _mm256_srai_epi32(_mm256_add_epi32(sums, round), bits);
}

[[gnu::target("avx2")]] inline __m256i fourWords(int a, int b, int c, int d)
{
    const auto word = [](int value) { return static_cast<short>(value); };
    return _mm256_setr_epi16(word(a), word(b), word(c), word(d), word(a), word(b), word(c), word(d), word(a),
        word(b), word(c), word(d), word(a), word(b), word(c), word(d));
}

} // namespace

[[gnu::target("avx2")]] void avx2RowPair(const std::uint8_t* above, const std::uint8_t* below, std::uint8_t* yAbove,
    std::uint8_t* yBelow, std::uint8_t* u, std::uint8_t* v, int width)
{
    const Yuv420Weights& f = Yuv420Weights::bt709();
    constexpr int shift = Yuv420Weights::shift;
    const __m256i gForA = _mm256_setr_epi8(
        0, 1, 2, 1, 4, 5, 6, 5, 8, 9, 10, 9, 12, 13, 14, 13, 0, 1, 2, 1, 4, 5, 6, 5, 8, 9, 10, 9, 12, 13, 14, 13);
    const __m256i luma = fourWords(f.yb, f.yg - 32767, f.yr, 32767);
    const __m256i cb = fourWords(f.ub, f.ug, f.ur, 0);
    const __m256i cr = fourWords(f.vb, f.vg, f.vr, 0);
    const __m256i lumaRound = _mm256_set1_epi32(Yuv420Weights::lumaRound);
    const __m256i chromaRound = _mm256_set1_epi32(Yuv420Weights::chromaRound);
    // After packing 32-bit values of two vectors to bytes, the 4-byte groups stand in this order.
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        const Words a0 = wordsOf(above + 4 * x, gForA);
        const Words a1 = wordsOf(above + 4 * x + 32, gForA);
        const Words b0 = wordsOf(below + 4 * x, gForA);
        const Words b1 = wordsOf(below + 4 * x + 32, gForA);
        const __m256i ya = _mm256_packs_epi32(
            dot(a0.low, a0.high, luma, lumaRound, shift), dot(a1.low, a1.high, luma, lumaRound, shift));
        const __m256i yb = _mm256_packs_epi32(
            dot(b0.low, b0.high, luma, lumaRound, shift), dot(b1.low, b1.high, luma, lumaRound, shift));
        const __m256i ys = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(ya, yb), order);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(yAbove + x), _mm256_castsi256_si128(ys));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(yBelow + x), _mm256_extracti128_si256(ys, 1));

        // The dot products come out as samples 0, 1, 4, 5 | 2, 3, 6, 7.
        const __m256i s0 = sumsOf(a0, b0);
        const __m256i s1 = sumsOf(a1, b1);
        const __m256i us = _mm256_permute4x64_epi64(dot(s0, s1, cb, chromaRound, shift + 2), _MM_SHUFFLE(3, 1, 2, 0));
        const __m256i vs = _mm256_permute4x64_epi64(dot(s0, s1, cr, chromaRound, shift + 2), _MM_SHUFFLE(3, 1, 2, 0));
        const __m256i uvWords = _mm256_packs_epi32(us, vs);
        const __m128i uv =
            _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(_mm256_packus_epi16(uvWords, uvWords), order));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(u + x / 2), uv);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(v + x / 2), _mm_unpackhi_epi64(uv, uv));
    }
    if (x < width)
        portableRowPair(above + 4 * x, below + 4 * x, yAbove + x, yBelow + x, u + x / 2, v + x / 2, width - x);
}

} // namespace kestrava::media

#endif
