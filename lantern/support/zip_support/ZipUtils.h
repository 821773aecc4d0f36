#ifndef LANTERN_SUPPORT_ZIP_SUPPORT_ZIPUTILS_H
#define LANTERN_SUPPORT_ZIP_SUPPORT_ZIPUTILS_H

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/**
 * Inflating zlib and gzip data held in memory, gzip files and CCZ files. Results come from
 * the system allocator and belong to the caller (free). Output sizes obey ccDecodeLimits.
 */
class ZipUtils
{
public:
    /** Inflates zlib or gzip data into a buffer starting at sizeHint bytes and doubling.
     *  Returns a zlib code (0 on success); truncated input is Z_DATA_ERROR. */
    static int ccInflateMemoryWithHint(unsigned char* in, unsigned int inLength, unsigned char** out,
                                       unsigned int* outLength, unsigned int sizeHint);

    /** As above; returns the inflated length, or 0 with *out null after logging the failure. */
    static unsigned int ccInflateMemoryWithHint(unsigned char* in, unsigned int inLength,
                                                unsigned char** out, unsigned int sizeHint);

    /** As above with a hint of 256 KiB. */
    static unsigned int ccInflateMemory(unsigned char* in, unsigned int inLength, unsigned char** out);

    /** Inflates a gzip file (a file-system path); the length, or -1 with *out null. */
    static int ccInflateGZipFile(const char* path, unsigned char** out);

    /** Inflates a CCZ file read through the signed-file reader; the length, or -1 with *out null. */
    static int ccInflateCCZFile(const char* path, unsigned char** out);

    /** Inflates CCZ data held in memory; the length, or -1 with *out null. */
    static int ccInflateCCZBuffer(const unsigned char* buffer, long len, unsigned char** out);

    /** Deciphers (or enciphers) len 32-bit words in place with the key stream. */
    static void ccDecodeEncodedPvr(unsigned int* data, int len);

    /** XOR of the first min(len, 128) words. */
    static unsigned int ccChecksumPvr(const unsigned int* data, int len);

    static unsigned int s_uEncryptedPvrKeyParts[4];
    static unsigned int s_uEncryptionKey[1024];
    static bool s_bEncryptionKeyIsValid;
};

NS_CC_END

#endif
