#ifndef LANTERN_PLATFORM_LINUX_HOSTJPEGCODEC_H
#define LANTERN_PLATFORM_LINUX_HOSTJPEGCODEC_H

#include <cstddef>
#include <vector>

#include "platform/linux/HostImageBuffer.h"

namespace lantern {
namespace host {

/** JPEG (grey, colour and CMYK) decoded to opaque RGBA; encoded from packed RGB. */
class HostJpegCodec
{
public:
    static bool isJpeg(const unsigned char* data, size_t length);
    /** False for malformed, truncated or over-limit images. */
    static bool decode(const unsigned char* data, size_t length, HostImageBuffer* out);
    static bool encode(const unsigned char* rgb, unsigned width, unsigned height, int quality,
                       std::vector<unsigned char>* out);
};

}  // namespace host
}  // namespace lantern

#endif
