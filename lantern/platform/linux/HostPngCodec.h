#ifndef LANTERN_PLATFORM_LINUX_HOSTPNGCODEC_H
#define LANTERN_PLATFORM_LINUX_HOSTPNGCODEC_H

#include <cstddef>
#include <vector>

#include "platform/linux/HostImageBuffer.h"

namespace lantern {
namespace host {

/** PNG through the library's row interface (every bit depth, palette and interlacing). */
class HostPngCodec
{
public:
    static bool isPng(const unsigned char* data, size_t length);
    /** False for malformed, truncated or over-limit images. */
    static bool decode(const unsigned char* data, size_t length, HostImageBuffer* out);
    /** Encodes rows of RGBA (hasAlpha) or packed RGB pixels. */
    static bool encode(const unsigned char* pixels, unsigned width, unsigned height, bool hasAlpha,
                       std::vector<unsigned char>* out);
};

}  // namespace host
}  // namespace lantern

#endif
