/*
 * Turns the base64 text of one layer into an array of 32-bit cell values in host byte order. The
 * text is decoded to bytes, which are then inflated or copied into a malloc'ed buffer one byte
 * longer than the cells need. Too few bytes fail the whole layer, while extra bytes are only
 * logged. The caller owns the result and must release it with free.
 */
#include "tilemap_parallax_nodes/CCTMXTileData.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

#include "platform/CCCommon.h"
#include "support/base64.h"

NS_CC_BEGIN

namespace {

/** Inflates into a buffer of `capacity` bytes and stops when it is full; the number of bytes
 *  written, or -1 when the stream is damaged or ends early. */
long long inflateInto(const unsigned char* in, size_t inLength, unsigned char* out, size_t capacity)
{
    z_stream stream;
    memset(&stream, 0, sizeof(stream));
    // 15 is the largest window size, and adding 32 makes zlib detect a gzip or zlib header by
    // itself, so one path serves both formats.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {
        return -1;
    }
    stream.next_in = const_cast<unsigned char*>(in);
    stream.avail_in = static_cast<uInt>(inLength);
    stream.next_out = out;
    stream.avail_out = static_cast<uInt>(capacity);
    int err = Z_OK;
    while (err == Z_OK && stream.avail_out > 0) {
        err = inflate(&stream, Z_NO_FLUSH);
    }
    const bool ended = err == Z_STREAM_END;
    // A full buffer counts as success even if the stream goes on, since no more than capacity
    // bytes are wanted. Output that stops short of both the capacity and the stream's end gives
    // -1.
    const bool full = stream.avail_out == 0 && (err == Z_OK || err == Z_BUF_ERROR || ended);
    const long long written = static_cast<long long>(capacity - stream.avail_out);
    inflateEnd(&stream);
    return ended || full ? written : -1;
}

}  // namespace

unsigned int* ccTMXDecodeTileData(const std::string& text, bool compressed, unsigned long long cells,
                                  const char* layerName)
{
    const char* name = layerName ? layerName : "";
    const unsigned long long expected = cells * 4;
    // An empty layer gives null without a log, so null alone does not mean failure; endData looks
    // at the cell count as well.
    if (cells == 0) {
        return nullptr;
    }

    unsigned char* decoded = nullptr;
    const int decodedLength = base64Decode(reinterpret_cast<const unsigned char*>(text.data()),
                                           static_cast<unsigned int>(text.size()), &decoded);
    if (!decoded || decodedLength <= 0) {
        delete[] decoded;
        CCLog("lantern: TiledMap: decode data error");
        return nullptr;
    }

    // The spare byte tells too much data from the exact amount: for 100 cells, 400 bytes are
    // expected, and a length of 401 shows that there was more.
    unsigned char* bytes = static_cast<unsigned char*>(malloc(static_cast<size_t>(expected) + 1));
    if (!bytes) {
        delete[] decoded;
        CCLog("lantern: TiledMap: out of memory for layer '%s'", name);
        return nullptr;
    }
    long long length = 0;
    if (compressed) {
        length = inflateInto(decoded, static_cast<size_t>(decodedLength), bytes, static_cast<size_t>(expected) + 1);
        delete[] decoded;
        if (length < 0) {
            free(bytes);
            CCLog("lantern: TiledMap: inflate data error");
            return nullptr;
        }
    } else {
        length = decodedLength;
        // The copy is capped at the buffer's size, but length keeps the full decoded size for the
        // checks below.
        memcpy(bytes, decoded, static_cast<size_t>(length < static_cast<long long>(expected) + 1 ? length : expected + 1));
        delete[] decoded;
    }

    if (static_cast<unsigned long long>(length) < expected) {
        free(bytes);
        CCLog("lantern: TiledMap: layer '%s' has %lld bytes of tile data, %llu expected; the data is dropped",
              name, length, expected);
        return nullptr;
    }
    if (static_cast<unsigned long long>(length) > expected) {
        CCLog("lantern: TiledMap: layer '%s' has more than the %llu bytes of tile data expected; the rest is "
              "ignored", name, expected);
    }
    unsigned int* gids = reinterpret_cast<unsigned int*>(bytes);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    // The cell values are stored little-endian, so a big-endian host has to swap each one.
    for (unsigned long long i = 0; i < cells; ++i) {
        gids[i] = __builtin_bswap32(gids[i]);
    }
#endif
    return gids;
}

NS_CC_END
