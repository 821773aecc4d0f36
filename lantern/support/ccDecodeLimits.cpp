/*
 * Holds the process-wide decode limits and answers whether an image's dimensions or file size fit
 * them. The checks read the limits through ccGetDecodeLimits at each call, so a replacement
 * applies from the next check on.
 */
#include "support/ccDecodeLimits.h"

#include "platform/CCCommon.h"
#include "platform/linux/HostFiles.h"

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
    // The side check has to come first: with sides of at most 65,535 the product stays below 2^32
    // and cannot wrap.
    return width * height <= limits.maxImagePixels;
}

uint64_t ccMaxImageFileBytes()
{
    // With the default limits this is 512 MiB of pixels plus 16 MiB, 528 MiB in all.
    return ccGetDecodeLimits().maxImagePixels * 8 + 16ull * 1024 * 1024;
}

bool ccImageFileSizeAllowed(const std::string& fullPath)
{
    uint64_t size = 0;
    if (!host::HostFiles::regularFileSize(fullPath, &size) || size <= ccMaxImageFileBytes())
    {
        return true;
    }
    CCLog("lantern: %s is %llu bytes, larger than any image the decode limits allow", fullPath.c_str(),
          static_cast<unsigned long long>(size));
    return false;
}

NS_CC_END
