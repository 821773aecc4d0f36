#include "support/ccDecodeLimits.h"

NS_CC_BEGIN

ccDecodeLimits ccDefaultDecodeLimits()
{
    ccDecodeLimits limits;
    limits.maxInflatedBytes = 256u * 1024 * 1024;
    limits.maxZipEntryBytes = 256u * 1024 * 1024;
    limits.maxImageSide = kCCMaxImageSide;
    limits.maxImagePixels = 64ull * 1024 * 1024;
    return limits;
}

static ccDecodeLimits s_limits = ccDefaultDecodeLimits();

const ccDecodeLimits& ccGetDecodeLimits()
{
    return s_limits;
}

void ccSetDecodeLimits(const ccDecodeLimits& limits)
{
    s_limits = limits;
    if (s_limits.maxImageSide > kCCMaxImageSide)
    {
        s_limits.maxImageSide = kCCMaxImageSide;
    }
}

bool ccDecodeImageSizeAllowed(uint64_t width, uint64_t height)
{
    const ccDecodeLimits& limits = ccGetDecodeLimits();
    if (width == 0 || height == 0 || width > limits.maxImageSide || height > limits.maxImageSide)
    {
        return false;
    }
    return width * height <= limits.maxImagePixels;
}

NS_CC_END
