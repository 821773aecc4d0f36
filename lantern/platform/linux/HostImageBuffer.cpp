#include "platform/linux/HostImageBuffer.h"

#include <cstdint>
#include <cstring>

namespace lantern {
namespace host {

void premultiplyRGBA(unsigned char* pixels, size_t count)
{
    // Two colour bytes per 32-bit word, each in a 16-bit lane: c * a + 127 fits a lane, and
    // (v + (v >> 8) + 1) >> 8 is v / 255 for every such v, so the result is (c * a + 127) / 255
    // without a division or a branch (alpha 255 leaves c as it is); the alpha byte is kept.
    // Whole-word loads and stores let the loop be vectorised.
    for (size_t i = 0; i < count; i++)
    {
        unsigned char* px = pixels + i * 4;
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
}

}  // namespace host
}  // namespace lantern
