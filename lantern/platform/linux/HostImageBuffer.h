#ifndef LANTERN_PLATFORM_LINUX_HOSTIMAGEBUFFER_H
#define LANTERN_PLATFORM_LINUX_HOSTIMAGEBUFFER_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lantern {
namespace host {

/** A decoded bitmap: RGBA8 rows from the top down, colour premultiplied when the source
 *  has alpha (sourceHasAlpha), A = 255 otherwise. */
struct HostImageBuffer
{
    uint32_t width = 0;
    uint32_t height = 0;
    bool sourceHasAlpha = false;
    unsigned char* pixels = nullptr;  // new[], handed to the caller

    HostImageBuffer() = default;
    HostImageBuffer(const HostImageBuffer&) = delete;
    HostImageBuffer& operator=(const HostImageBuffer&) = delete;
    ~HostImageBuffer() { delete[] pixels; }

    /** Gives up the pixels. */
    unsigned char* release()
    {
        unsigned char* p = pixels;
        pixels = nullptr;
        return p;
    }
};

/** Multiplies the colour bytes of RGBA pixels by their alpha, rounding to nearest. */
void premultiplyRGBA(unsigned char* pixels, size_t count);

}  // namespace host
}  // namespace lantern

#endif
