#ifndef LANTERN_PLATFORM_LINUX_HOSTTIFFCODEC_H
#define LANTERN_PLATFORM_LINUX_HOSTTIFFCODEC_H

#include <cstddef>

#include "platform/linux/HostImageBuffer.h"

namespace lantern {
namespace host {

/** TIFF through the library's RGBA reader, read from memory. */
class HostTiffCodec
{
public:
    static bool isTiff(const unsigned char* data, size_t length);
    /** False for malformed, truncated or over-limit images. Images with alpha come out
     *  premultiplied: the RGBA reader associates unassociated alpha itself. */
    static bool decode(const unsigned char* data, size_t length, HostImageBuffer* out);
};

}  // namespace host
}  // namespace lantern

#endif
