/*
 * Assembles TMX map text from nested string builders that share no state. Tile numbers pass
 * through data() to gidBytes() and dataOf(), which pack, optionally compress and base64-encode
 * them; layer() wraps the result, and map() encloses layers and tilesets. Names and bodies are
 * inserted without XML escaping.
 */
#ifndef LANTERN_TESTS_TILEMAP_PARALLAX_NODES_TMXTESTSUPPORT_H
#define LANTERN_TESTS_TILEMAP_PARALLAX_NODES_TMXTESTSUPPORT_H

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/linux/PlistXmlWriter.h"

namespace lantern {
namespace test {

/** Builders of TMX text for the tile map tests and benchmarks. */
namespace tmx {

inline std::string gidBytes(const std::vector<uint32_t>& gids)
{
    std::string out;
    for (uint32_t g : gids) {
        // Low byte first whatever the host's byte order: 0x80000001 becomes 01 00 00 80, so flags
        // in the top bits survive.
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<char>((g >> (8 * i)) & 0xFF));
        }
    }
    return out;
}

/** Deflates bytes in a zlib (windowBits 15) or gzip (windowBits 31) wrapper. */
inline std::string deflateBytes(const std::string& bytes, int windowBits)
{
    z_stream s{};
    deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY);
    // deflateBound gives the worst-case size for this stream, so one Z_FINISH call has room to
    // write everything.
    std::string out(deflateBound(&s, bytes.size()) + 32, '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    s.avail_in = static_cast<uInt>(bytes.size());
    s.next_out = reinterpret_cast<Bytef*>(&out[0]);
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    // Cuts off the unused tail, which would otherwise be encoded as trailing zeros.
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

/** A data element holding the bytes: compression "" (plain), "zlib" or "gzip". */
inline std::string dataOf(const std::string& raw, const std::string& compression)
{
    std::string bytes = raw;
    // Any other non-empty name leaves the bytes uncompressed but still appears in the attribute.
    if (compression == "zlib") {
        bytes = deflateBytes(raw, 15);
    } else if (compression == "gzip") {
        bytes = deflateBytes(raw, 31);
    }
    std::string attrs = " encoding=\"base64\"";
    if (!compression.empty()) {
        attrs += " compression=\"" + compression + "\"";
    }
    // The line breaks and spaces around the base64 text mean that a reader has to skip whitespace.
    return "<data" + attrs + ">\n   " + host::PlistXmlWriter::base64Encode(bytes) + "\n  </data>";
}

inline std::string data(const std::vector<uint32_t>& gids, const std::string& compression = "zlib")
{
    return dataOf(gidBytes(gids), compression);
}

inline std::string layer(const std::string& name, int w, int h, const std::string& body,
                         const std::string& extra = "")
{
    // extra follows the closing quote of height directly, so it needs its own leading space.
    return "<layer name=\"" + name + "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h)
           + "\"" + extra + ">" + body + "</layer>\n";
}

/** The colour tileset of the fixtures: 8 x 8 tiles red, green, blue and half white. */
inline std::string colorsTileset(int firstGid = 1, const std::string& body = "")
{
    return "<tileset firstgid=\"" + std::to_string(firstGid)
           + "\" name=\"colors\" tilewidth=\"8\" tileheight=\"8\"><image source=\"colors.png\"/>" + body
           + "</tileset>\n";
}

inline std::string map(const std::string& body, int w = 4, int h = 3, int tw = 8, int th = 8,
                       const std::string& orientation = "orthogonal")
{
    // The size written here is independent of the sizes given to layer(), so callers keep them in
    // step.
    return "<?xml version=\"1.0\"?>\n<map version=\"1.0\" orientation=\"" + orientation + "\" width=\""
           + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" tilewidth=\"" + std::to_string(tw)
           + "\" tileheight=\"" + std::to_string(th) + "\">\n" + body + "</map>\n";
}

}  // namespace tmx
}  // namespace test
}  // namespace lantern

#endif
