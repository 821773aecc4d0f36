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
    for (size_t i = 0; i < count; i++)
    {
        uint32_t p;
        memcpy(&p, pixels + i * 4, 4);
        const uint32_t a = pixels[i * 4 + 3];
        uint32_t rb = (p & 0x00FF00FFu) * a + 0x007F007Fu;
        uint32_t ga = ((p >> 8) & 0x00FF00FFu) * a + 0x007F007Fu;
        rb = ((rb + ((rb >> 8) & 0x00FF00FFu) + 0x00010001u) >> 8) & 0x00FF00FFu;
        ga = ((ga + ((ga >> 8) & 0x00FF00FFu) + 0x00010001u) >> 8) & 0x000000FFu;
        const uint32_t out = rb | (ga << 8) | (a << 24);
        memcpy(pixels + i * 4, &out, 4);
    }
}

}  // namespace host
}  // namespace lantern
