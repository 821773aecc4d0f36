#include "platform/linux/HostImageBuffer.h"

namespace lantern {
namespace host {

void premultiplyRGBA(unsigned char* pixels, size_t count)
{
    for (size_t i = 0; i < count; i++, pixels += 4)
    {
        unsigned int a = pixels[3];
        if (a == 255)
        {
            continue;
        }
        pixels[0] = static_cast<unsigned char>((pixels[0] * a + 127) / 255);
        pixels[1] = static_cast<unsigned char>((pixels[1] * a + 127) / 255);
        pixels[2] = static_cast<unsigned char>((pixels[2] * a + 127) / 255);
    }
}

}  // namespace host
}  // namespace lantern
