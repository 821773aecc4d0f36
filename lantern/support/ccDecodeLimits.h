#ifndef LANTERN_SUPPORT_CCDECODELIMITS_H
#define LANTERN_SUPPORT_CCDECODELIMITS_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/**
 * One policy for every decoder that turns outside bytes into buffers sized from headers
 * (inflate, gzip, CCZ, zip entries, TGA and the image decoders):
 *
 * - Output sizes are capped: inflated, gzip and CCZ data by maxInflatedBytes, one zip entry
 *   by maxZipEntryBytes. A stream that would grow beyond the cap fails; a header that
 *   declares more is refused before anything is allocated.
 * - Images are refused when either side exceeds maxImageSide (at most 65,535, the range of
 *   the 16-bit size fields) or when width x height exceeds maxImagePixels. Decoders read the
 *   header first and check these before allocating pixels.
 * - A short read or a truncated stream is a failure, never a success with unfilled bytes.
 *
 * The limits are process-wide; change them only before loader threads run (tests lower them).
 */
struct ccDecodeLimits
{
    size_t maxInflatedBytes;
    size_t maxZipEntryBytes;
    uint32_t maxImageSide;
    uint64_t maxImagePixels;
};

static const uint32_t kCCMaxImageSide = 65535;

/** 256 MiB of inflated data or zip entry, sides up to 65,535, 64 Mi pixels (256 MiB RGBA). */
ccDecodeLimits ccDefaultDecodeLimits();

/** The limits in force. */
const ccDecodeLimits& ccGetDecodeLimits();

/** Replaces the limits; maxImageSide is clamped to 65,535. */
void ccSetDecodeLimits(const ccDecodeLimits& limits);

/** True when an image of width x height fits the side and pixel limits (0 x n never fits). */
bool ccDecodeImageSizeAllowed(uint64_t width, uint64_t height);

/** The largest image file worth reading: every pixel the limits allow at 16 bits per channel,
 *  uncompressed, plus 16 MiB of headers and metadata. */
uint64_t ccMaxImageFileBytes();

/** False, with a log line, when the file at fullPath is larger than ccMaxImageFileBytes(), so a
 *  reader refuses it before reading it whole. A missing file passes (the read reports it). */
bool ccImageFileSizeAllowed(const std::string& fullPath);

NS_CC_END

#endif
