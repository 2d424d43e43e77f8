#include "platform/media/Yuv420Rows.h"

#if defined(__x86_64__) || defined(__i386__)

#include "base/Intrinsics.h"

// Everything below is built for AVX-512 (F, BW and VL) and PREFETCHW, which every processor with AVX-512 has; the
// standard headers above are not.
#pragma GCC target("avx2,avx512f,avx512bw,avx512vl,prfchw")

// Sixteen pixels of both rows a step, one pixel to each 32-bit lane, as 16-bit words multiplied and summed in pairs
// (madd), which is exact, so the bytes are those of the portable loops. Each pixel gives the words (B, R) and (G, G):
// luma weighs them by (yb, yr) and (yg - 32767, 32767), so that every weight fits a signed word; chroma adds each
// pixel's words to its right neighbour's and weighs the sums by (ub, ur) and (ug, 0).

namespace kestrava::media {

namespace {

// Words a and b in each 32-bit lane, a in the low half.
__m512i wordPair(int a, int b)
{
    return _mm512_set1_epi32(static_cast<int>((static_cast<unsigned>(b) << 16) | (static_cast<unsigned>(a) & 0xffff)));
}

// The words (B, R) and (G, G) of 16 pixels.
struct Words {
    __m512i blueRed, greens;
};

Words wordsOf(const std::uint8_t* bgra)
{
    const __m512i pixels = _mm512_loadu_si512(bgra);
    const char none = -1;
    const __m512i blueRed = _mm512_broadcast_i32x4(
        _mm_setr_epi8(0, none, 2, none, 4, none, 6, none, 8, none, 10, none, 12, none, 14, none));
    const __m512i greens = _mm512_broadcast_i32x4(
        _mm_setr_epi8(1, none, 1, none, 5, none, 5, none, 9, none, 9, none, 13, none, 13, none));
    return {_mm512_shuffle_epi8(pixels, blueRed), _mm512_shuffle_epi8(pixels, greens)};
}

// (weights · words + round) >> bits of each lane, from its two word pairs.
__m512i dot(const Words& words, __m512i blueRed, __m512i greens, __m512i round, int bits)
{
    const __m512i sums
        = _mm512_add_epi32(_mm512_madd_epi16(words.blueRed, blueRed), _mm512_madd_epi16(words.greens, greens));
    return _mm512_srai_epi32(_mm512_add_epi32(sums, round), bits);
}

// Each pixel's words of two rows summed, and added to its right neighbour's: the 2 × 2 sums in the even lanes.
__m512i blockSums(__m512i above, __m512i below)
{
    const __m512i column = _mm512_add_epi16(above, below);
    return _mm512_add_epi16(column, _mm512_srli_epi64(column, 32));
}

} // namespace

void avx512RowPair(const std::uint8_t* above, const std::uint8_t* below, std::uint8_t* yAbove, std::uint8_t* yBelow,
    std::uint8_t* u, std::uint8_t* v, int width)
{
    const Yuv420Weights& f = Yuv420Weights::bt709();
    constexpr int shift = Yuv420Weights::shift;
    const __m512i lumaBlueRed = wordPair(f.yb, f.yr);
    const __m512i lumaGreens = wordPair(f.yg - 32767, 32767);
    const __m512i cbBlueRed = wordPair(f.ub, f.ur);
    const __m512i cbGreens = wordPair(f.ug, 0);
    const __m512i crBlueRed = wordPair(f.vb, f.vr);
    const __m512i crGreens = wordPair(f.vg, 0);
    const __m512i lumaRound = _mm512_set1_epi32(Yuv420Weights::lumaRound);
    const __m512i chromaRound = _mm512_set1_epi32(Yuv420Weights::chromaRound);
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        // The rows are asked for well ahead, and the planes' bytes for writing, a chroma line every four steps: the
        // processor's own guesses fall behind them.
        _mm_prefetch(reinterpret_cast<const char*>(above + 4 * x + 2048), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(below + 4 * x + 2048), _MM_HINT_T0);
        __builtin_prefetch(yAbove + x + 512, 1, 3);
        __builtin_prefetch(yBelow + x + 512, 1, 3);
        if (x % 64 == 0) {
            __builtin_prefetch(u + x / 2 + 512, 1, 3);
            __builtin_prefetch(v + x / 2 + 512, 1, 3);
        }
        const Words a = wordsOf(above + 4 * x);
        const Words b = wordsOf(below + 4 * x);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(yAbove + x),
            _mm512_cvtepi32_epi8(dot(a, lumaBlueRed, lumaGreens, lumaRound, shift)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(yBelow + x),
            _mm512_cvtepi32_epi8(dot(b, lumaBlueRed, lumaGreens, lumaRound, shift)));

        // The chroma samples are the low bytes of the even lanes.
        const Words s{blockSums(a.blueRed, b.blueRed), blockSums(a.greens, b.greens)};
        _mm_storel_epi64(reinterpret_cast<__m128i*>(u + x / 2),
            _mm512_cvtepi64_epi8(dot(s, cbBlueRed, cbGreens, chromaRound, shift + 2)));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(v + x / 2),
            _mm512_cvtepi64_epi8(dot(s, crBlueRed, crGreens, chromaRound, shift + 2)));
    }
    if (x < width)
        portableRowPair(above + 4 * x, below + 4 * x, yAbove + x, yBelow + x, u + x / 2, v + x / 2, width - x);
}

} // namespace kestrava::media

#endif
