#include "platform/linux/HostImageBuffer.h"

#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace lantern {
namespace host {

namespace {

/** The scalar form: two colour bytes per 32-bit word, each in a 16-bit lane. */
inline void premultiplyPixel(unsigned char* px)
{
    uint32_t p;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    memcpy(&p, px, 4);
#else
    p = px[0] | (px[1] << 8) | (px[2] << 16) | (static_cast<uint32_t>(px[3]) << 24);
#endif
    const uint32_t a = p >> 24;
    uint32_t rb = (p & 0x00FF00FFu) * a + 0x007F007Fu;
    uint32_t ga = ((p >> 8) & 0x00FF00FFu) * a + 0x007F007Fu;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu) + 0x00010001u) >> 8) & 0x00FF00FFu;
    ga = ((ga + ((ga >> 8) & 0x00FF00FFu) + 0x00010001u) >> 8) & 0x000000FFu;
    const uint32_t out = rb | (ga << 8) | (a << 24);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    memcpy(px, &out, 4);
#else
    px[0] = static_cast<unsigned char>(out);
    px[1] = static_cast<unsigned char>(out >> 8);
    px[2] = static_cast<unsigned char>(out >> 16);
#endif
}

#ifdef __SSE2__
/** Four pixels' eight bytes of one half, widened to 16-bit lanes, times their alphas, / 255. */
inline __m128i scaleHalf(__m128i lanes)
{
    __m128i alpha = _mm_shufflelo_epi16(lanes, _MM_SHUFFLE(3, 3, 3, 3));
    alpha = _mm_shufflehi_epi16(alpha, _MM_SHUFFLE(3, 3, 3, 3));
    __m128i v = _mm_add_epi16(_mm_mullo_epi16(lanes, alpha), _mm_set1_epi16(127));
    v = _mm_add_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), _mm_set1_epi16(1));
    return _mm_srli_epi16(v, 8);
}
#endif

}  // namespace

void premultiplyRGBA(unsigned char* pixels, size_t count)
{
    // c * a + 127 fits a 16-bit lane, and (v + (v >> 8) + 1) >> 8 is v / 255 for every such v,
    // so each colour byte becomes (c * a + 127) / 255 without a division or a branch (alpha 255
    // leaves c as it is); the alpha byte is kept.
    size_t i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= count; i += 4)
    {
        unsigned char* px = pixels + i * 4;
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px));
        const __m128i lo = scaleHalf(_mm_unpacklo_epi8(x, zero));
        const __m128i hi = scaleHalf(_mm_unpackhi_epi8(x, zero));
        const __m128i colour = _mm_andnot_si128(alphaMask, _mm_packus_epi16(lo, hi));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(px), _mm_or_si128(colour, _mm_and_si128(x, alphaMask)));
    }
#endif
    for (; i < count; i++)
    {
        premultiplyPixel(pixels + i * 4);
    }
}

}  // namespace host
}  // namespace lantern
