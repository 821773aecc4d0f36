/*
 * Inflates zlib and gzip data from memory, gzip files and CCZ containers into malloc'ed buffers
 * that pass to the caller. The decode limits bound the output on each path, so a small input
 * cannot demand unlimited memory. In the ciphered CCZ form, a copy is XORed with a key stream,
 * checked against the header's checksum and only then inflated. That stream is derived from four
 * key parts on first use and cached in static members, so the parts must be set before such data
 * is read.
 */
#include "support/zip_support/ZipUtils.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

#include "external/extra/helper/CZHelperFunc.h"
#include "platform/CCCommon.h"
#include "support/ccDecodeLimits.h"

NS_CC_BEGIN

unsigned int ZipUtils::s_uEncryptedPvrKeyParts[4] = {0, 0, 0, 0};
// Cached key stream, 1024 words, filled by ccDecodeEncodedPvr and then reused for later buffers.
unsigned int ZipUtils::s_uEncryptionKey[1024];
// While this is true the key stream is not rebuilt, so a changed key part takes effect only after
// the flag is cleared.
bool ZipUtils::s_bEncryptionKeyIsValid = false;

static const unsigned int kDefaultInflateHint = 256 * 1024;
static const unsigned int kGZipChunk = 512 * 1024;
// Bytes 0 to 3 hold the signature, 4 and 5 the compression method, 6 and 7 the version, 8 to 11
// the checksum used by the ciphered form, and 12 to 15 the inflated length. The compressed body
// follows.
static const long kCCZHeaderSize = 16;

// Inflates into a buffer that starts at sizeHint and doubles while the stream goes on: from 256
// KiB, 600 KiB of output takes steps to 512 and 1024 KiB. *outLength is set only at the stream's
// end and is 0 on failure. After most errors *out still holds the partial buffer, which the caller
// must free.
int ZipUtils::ccInflateMemoryWithHint(unsigned char* in, unsigned int inLength, unsigned char** out,
                                      unsigned int* outLength, unsigned int sizeHint)
{
    size_t cap = ccGetDecodeLimits().maxInflatedBytes;
    // zlib counts the free output space in a 32-bit uInt, so larger limits are cut to what
    // avail_out can hold.
    if (cap > 0xFFFFFFFFu)
    {
        cap = 0xFFFFFFFFu;
    }
    size_t bufferSize = sizeHint ? sizeHint : kDefaultInflateHint;
    if (bufferSize > cap)
    {
        bufferSize = cap;
    }
    if (outLength)
    {
        *outLength = 0;
    }

    *out = static_cast<unsigned char*>(malloc(bufferSize ? bufferSize : 1));
    if (!*out)
    {
        CCLog("lantern: ZipUtils: realloc failed");
        return Z_MEM_ERROR;
    }

    z_stream stream;
    memset(&stream, 0, sizeof(stream));
    stream.next_in = in;
    stream.avail_in = inLength;
    stream.next_out = *out;
    stream.avail_out = static_cast<uInt>(bufferSize);

    // 15 selects the largest window, and adding 32 makes zlib detect a zlib or gzip header by
    // itself.
    int err = inflateInit2(&stream, 15 + 32);
    if (err != Z_OK)
    {
        return err;
    }

    for (;;)
    {
        err = inflate(&stream, Z_NO_FLUSH);
        if (err == Z_STREAM_END)
        {
            break;
        }
        // No dictionary can be supplied here. The code is turned into a data error so that callers
        // see a plain failure.
        if (err == Z_NEED_DICT)
        {
            err = Z_DATA_ERROR;
        }
        // Z_BUF_ERROR only says that no progress was possible. The test of avail_out below tells
        // whether input or output space ran out.
        if (err != Z_OK && err != Z_BUF_ERROR)
        {
            inflateEnd(&stream);
            return err;
        }
        if (stream.avail_out != 0)
        {
            // Room left but no stream end: the input stopped early.
            inflateEnd(&stream);
            return Z_DATA_ERROR;
        }
        if (bufferSize >= cap)
        {
            CCLog("ZipUtils: inflated data exceeds the limit of %zu bytes", cap);
            inflateEnd(&stream);
            return Z_MEM_ERROR;
        }
        // Doubling stops at the cap, so the last step may be smaller; the next full buffer then
        // ends in the limit error above.
        size_t newSize = bufferSize * 2 < cap ? bufferSize * 2 : cap;
        unsigned char* grown = static_cast<unsigned char*>(realloc(*out, newSize));
        if (!grown)
        {
            CCLog("lantern: ZipUtils: realloc failed");
            inflateEnd(&stream);
            free(*out);
            *out = nullptr;
            return Z_MEM_ERROR;
        }
        *out = grown;
        // realloc may have moved the block, so the output pointer is rebuilt from the new address,
        // just past the bytes already written.
        stream.next_out = grown + bufferSize;
        stream.avail_out = static_cast<uInt>(newSize - bufferSize);
        bufferSize = newSize;
    }

    if (outLength)
    {
        *outLength = static_cast<unsigned int>(bufferSize - stream.avail_out);
    }
    return inflateEnd(&stream);
}

// Turns the error code of the other overload into a log line and frees any partial buffer. A
// return of 0 is a failure if *out is null; with *out set, the stream was valid but empty, and the
// buffer still has to be freed.
unsigned int ZipUtils::ccInflateMemoryWithHint(unsigned char* in, unsigned int inLength,
                                               unsigned char** out, unsigned int sizeHint)
{
    unsigned int outLength = 0;
    int err = ccInflateMemoryWithHint(in, inLength, out, &outLength, sizeHint);
    if (err != Z_OK || *out == nullptr)
    {
        if (err == Z_MEM_ERROR)
        {
            CCLog("lantern: ZipUtils: Out of memory while decompressing map data!");
        }
        else if (err == Z_VERSION_ERROR)
        {
            CCLog("lantern: ZipUtils: Incompatible zlib version!");
        }
        else if (err == Z_DATA_ERROR)
        {
            CCLog("lantern: ZipUtils: Incorrect zlib compressed data!");
        }
        else
        {
            CCLog("lantern: ZipUtils: Unknown error while decompressing map data!");
        }
        free(*out);
        *out = nullptr;
        outLength = 0;
    }
    return outLength;
}

unsigned int ZipUtils::ccInflateMemory(unsigned char* in, unsigned int inLength, unsigned char** out)
{
    return ccInflateMemoryWithHint(in, inLength, out, kDefaultInflateHint);
}

// Reads until gzread returns less than asked for, growing the buffer on the way. Returns the byte
// count and hands over *out, or returns -1 with *out null. gzread also passes through files that
// are not in gzip format, so those are returned unchanged.
int ZipUtils::ccInflateGZipFile(const char* path, unsigned char** out)
{
    CCAssertOrReturn(out, "ZipUtils: no place for the inflated data (out is null)", -1);
    *out = nullptr;

    gzFile in = gzopen(path, "rb");
    if (!in)
    {
        CCLog("lantern: ZipUtils: error open gzip file: %s", path);
        return -1;
    }

    size_t cap = ccGetDecodeLimits().maxInflatedBytes;
    // The length is returned as an int with -1 for errors, so no more than INT_MAX bytes may be
    // accepted.
    if (cap > 0x7FFFFFFF)
    {
        cap = 0x7FFFFFFF;
    }
    size_t chunk = kGZipChunk;
    size_t capacity = kGZipChunk < cap ? kGZipChunk : cap;
    size_t offset = 0;
    unsigned char* buffer = static_cast<unsigned char*>(malloc(capacity ? capacity : 1));
    if (!buffer)
    {
        CCLog("lantern: ZipUtils: out of memory");
        gzclose(in);
        return -1;
    }

    for (;;)
    {
        // want becomes 0 only when the buffer is full at the cap, since below it the buffer is
        // enlarged as soon as it fills.
        size_t want = capacity - offset < chunk ? capacity - offset : chunk;
        unsigned char probe;
        // Full at the cap: one more byte means the data is over the limit.
        int len = want ? gzread(in, buffer + offset, static_cast<unsigned>(want)) : gzread(in, &probe, 1);
        int errnum = Z_OK;
        gzerror(in, &errnum);
        if (len < 0 || errnum != Z_OK)
        {
            // Also a stream that stops inside a member or fails its check.
            CCLog("lantern: ZipUtils: error in gzread");
            free(buffer);
            gzclose(in);
            return -1;
        }
        if (want == 0)
        {
            if (len == 0)
            {
                break;
            }
            CCLog("ZipUtils: inflated data exceeds the limit of %zu bytes", cap);
            free(buffer);
            gzclose(in);
            return -1;
        }
        offset += static_cast<size_t>(len);
        // A short read without an error is the end of the data. An empty file ends here with
        // offset 0 and a valid buffer.
        if (static_cast<size_t>(len) < want)
        {
            break;
        }
        if (offset == capacity && capacity < cap)
        {
            // Both step and buffer grow: capacities run 512 KiB, 1.5 MiB, 3.5 MiB and so on until
            // the cap cuts them off.
            chunk *= 2;
            size_t newCapacity = capacity + chunk;
            if (newCapacity > cap)
            {
                newCapacity = cap;
            }
            unsigned char* grown = static_cast<unsigned char*>(realloc(buffer, newCapacity));
            if (!grown)
            {
                CCLog("lantern: ZipUtils: out of memory");
                free(buffer);
                gzclose(in);
                return -1;
            }
            buffer = grown;
            capacity = newCapacity;
        }
    }

    // The data has already been read and checked by now, so a failure to close is logged and the
    // buffer is still returned.
    if (gzclose(in) != Z_OK)
    {
        CCLog("lantern: ZipUtils: gzclose failed");
    }
    *out = buffer;
    return static_cast<int>(offset);
}

static unsigned int readBigEndian32(const unsigned char* p)
{
    // Each byte is widened to unsigned first, as shifting a promoted int of 128 or more by 24
    // would reach the sign bit. Bytes 00 01 02 03 give 66051.
    return (static_cast<unsigned int>(p[0]) << 24) | (static_cast<unsigned int>(p[1]) << 16) |
           (static_cast<unsigned int>(p[2]) << 8) | static_cast<unsigned int>(p[3]);
}

static unsigned int readBigEndian16(const unsigned char* p)
{
    return (static_cast<unsigned int>(p[0]) << 8) | static_cast<unsigned int>(p[1]);
}

// Checks the header, deciphers a copy if the signature asks for it, then inflates the body in one
// call. buffer is never changed. Returns the inflated length with *out owned by the caller, or -1
// with *out null.
int ZipUtils::ccInflateCCZBuffer(const unsigned char* buffer, long len, unsigned char** out)
{
    CCAssertOrReturn(out, "ZipUtils: no place for the inflated data (out is null)", -1);
    *out = nullptr;
    if (!buffer || len <= 0)
    {
        CCLog("lantern: Error loading CCZ compressed file");
        return -1;
    }
    // Must come before the fixed header offsets are read below.
    if (len < kCCZHeaderSize)
    {
        CCLog("lantern: Invalid CCZ file");
        return -1;
    }

    unsigned int version = readBigEndian16(buffer + 6);
    unsigned int compression = readBigEndian16(buffer + 4);
    const unsigned char* data = buffer;
    unsigned char* deciphered = nullptr;

    if (memcmp(buffer, "CCZ!", 4) == 0)
    {
        if (version > 2)
        {
            CCLog("lantern: Unsupported CCZ header format");
            return -1;
        }
        if (compression != 0)
        {
            CCLog("lantern: CCZ Unsupported compression method");
            return -1;
        }
    }
    else if (memcmp(buffer, "CCZp", 4) == 0)
    {
        if (version != 0)
        {
            CCLog("lantern: Unsupported CCZ header format");
            return -1;
        }
        if (compression != 0)
        {
            CCLog("lantern: CCZ Unsupported compression method");
            return -1;
        }
        // Decipher a copy: the words from offset 12, in machine order; trailing bytes stay.
        deciphered = static_cast<unsigned char*>(malloc(static_cast<size_t>(len)));
        if (!deciphered)
        {
            CCLog("lantern: CCZ: Failed to allocate memory for texture");
            return -1;
        }
        memcpy(deciphered, buffer, static_cast<size_t>(len));
        unsigned int* words = reinterpret_cast<unsigned int*>(deciphered + 12);
        // Counts whole words after the first 12 bytes: a length of 1036 gives 256. The stored
        // length at offset 12 is among them, so it is ciphered as well.
        int count = static_cast<int>((len - 12) / 4);
        // ccDecodeEncodedPvr returns nothing, so the key parts are tested here too; otherwise the
        // checksum would be compared on words that were never deciphered.
        bool keySet = s_uEncryptedPvrKeyParts[0] && s_uEncryptedPvrKeyParts[1] && s_uEncryptedPvrKeyParts[2] &&
                      s_uEncryptedPvrKeyParts[3];
        ccDecodeEncodedPvr(words, count);  // reports a missing key part and leaves the words
        if (!keySet || ccChecksumPvr(words, count) != readBigEndian32(buffer + 8))
        {
            free(deciphered);
            CCLog("lantern: Can't decrypt image file. Is the decryption key valid?");
            return -1;
        }
        data = deciphered;
    }
    else
    {
        CCLog("lantern: Invalid CCZ file");
        return -1;
    }

    // Read through data, not buffer, because in the ciphered form only the copy holds the real
    // length.
    unsigned int uncompressedLength = readBigEndian32(data + 12);
    const size_t cap = ccGetDecodeLimits().maxInflatedBytes;
    unsigned char* result = nullptr;
    // Checked before allocating, since the header alone decides the size. The second bound keeps
    // the length within the int that is returned.
    if (uncompressedLength > cap || uncompressedLength > 0x7FFFFFFF)
    {
        CCLog("CCZ: uncompressed length %u exceeds the limit", uncompressedLength);
    }
    else if (!(result = static_cast<unsigned char*>(malloc(uncompressedLength ? uncompressedLength : 1))))
    {
        CCLog("lantern: CCZ: Failed to allocate memory for texture");
    }
    else
    {
        // On input this is the room in result, so a body that inflates to more than the header
        // announced makes uncompress fail instead of writing past the end.
        uLongf destLen = uncompressedLength;
        int err = uncompress(result, &destLen, data + kCCZHeaderSize, static_cast<uLong>(len - kCCZHeaderSize));
        // A body that inflates to fewer bytes than the header says is damaged too.
        if (err != Z_OK || destLen != uncompressedLength)
        {
            CCLog("lantern: CCZ: Failed to uncompress data");
            free(result);
            result = nullptr;
        }
    }
    // Not earlier, because data may point into this copy until uncompress is done. For the plain
    // form it is null and free does nothing.
    free(deciphered);
    if (!result)
    {
        return -1;
    }
    *out = result;
    return static_cast<int>(uncompressedLength);
}

// Loads the whole file and leaves the format checks to ccInflateCCZBuffer. The file bytes come
// from new[] and are released here with delete[], while *out comes from malloc and needs free.
int ZipUtils::ccInflateCCZFile(const char* path, unsigned char** out)
{
    CCAssertOrReturn(out, "ZipUtils: no place for the inflated data (out is null)", -1);
    *out = nullptr;
    unsigned long size = 0;
    unsigned char* data = CZHelperFunc::getFileData(path, "rb", &size);
    if (!data || size == 0)
    {
        delete[] data;
        CCLog("lantern: Error loading CCZ compressed file");
        return -1;
    }
    int length = ccInflateCCZBuffer(data, static_cast<long>(size), out);
    delete[] data;
    return length;
}

// Runs the XXTEA enciphering rounds over v in place, making n words that depend on all four key
// words. n must be at least 2, as each word is mixed with its neighbours. For 1024 words 52 / n is
// 0, so there are 6 rounds.
static void buildKeyStream(unsigned int* v, int n, const unsigned int* key)
{
    const unsigned int delta = 0x9E3779B9;
    unsigned int rounds = 6 + 52 / n;
    unsigned int sum = 0;
    unsigned int z = v[n - 1];
    unsigned int y;
    do
    {
        sum += delta;
        unsigned int e = (sum >> 2) & 3;
        int p;
        for (p = 0; p < n - 1; p++)
        {
            y = v[p + 1];
            z = v[p] += (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z));
        }
        y = v[0];
        z = v[n - 1] += (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z));
    } while (--rounds);
}

// XORs the words in place with the key stream; XOR undoes itself, so a second pass would cipher
// them again. A key part of 0 counts as not set, and the words are then left alone.
void ZipUtils::ccDecodeEncodedPvr(unsigned int* data, int len)
{
    static const char* const kMissing[4] = {
        "Lantern: CCZ file is encrypted but key part 0 is not set. Did you call ZipUtils::ccSetPvrEncryptionKeyPart(...)?",
        "Lantern: CCZ file is encrypted but key part 1 is not set. Did you call ZipUtils::ccSetPvrEncryptionKeyPart(...)?",
        "Lantern: CCZ file is encrypted but key part 2 is not set. Did you call ZipUtils::ccSetPvrEncryptionKeyPart(...)?",
        "Lantern: CCZ file is encrypted but key part 3 is not set. Did you call ZipUtils::ccSetPvrEncryptionKeyPart(...)?",
    };
    for (int i = 0; i < 4; i++)
    {
        CCAssertOrReturn(s_uEncryptedPvrKeyParts[i] != 0, kMissing[i]);
    }

    const int enclen = 1024;
    if (!s_bEncryptionKeyIsValid)
    {
        // buildKeyStream changes the array in place, so the result depends on its starting
        // content. Clearing it makes a rebuild with the same key parts give the same stream.
        memset(s_uEncryptionKey, 0, sizeof(s_uEncryptionKey));
        buildKeyStream(s_uEncryptionKey, enclen, s_uEncryptedPvrKeyParts);
        s_bEncryptionKeyIsValid = true;
    }

    int b = 0;
    int i = 0;
    // The first 512 words are all treated; after them only each 64th is, which keeps the cost low
    // for large images.
    for (; i < len && i < 512; i++)
    {
        data[i] ^= s_uEncryptionKey[b++];
        if (b >= enclen)
        {
            b = 0;
        }
    }
    for (i = 512; i < len; i += 64)
    {
        // b counts the words treated, not the position: data word 512 uses key word 512, but data
        // word 576 uses key word 513. It wraps to 0 after 1024 key words.
        data[i] ^= s_uEncryptionKey[b++];
        if (b >= enclen)
        {
            b = 0;
        }
    }
}

// XORs at most the first 128 words, and gives 0 for none. It has to run after ccDecodeEncodedPvr,
// because the header's checksum is compared with the deciphered words.
unsigned int ZipUtils::ccChecksumPvr(const unsigned int* data, int len)
{
    unsigned int cs = 0;
    for (int i = 0; i < len && i < 128; i++)
    {
        cs ^= data[i];
    }
    return cs;
}

NS_CC_END
