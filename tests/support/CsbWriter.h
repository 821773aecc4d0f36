#ifndef LANTERN_TESTS_SUPPORT_CSBWRITER_H
#define LANTERN_TESTS_SUPPORT_CSBWRITER_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace lantern {
namespace test {

/**
 * Writes binary editor files (".csb") from JSON text for tests, and damages them for the
 * robustness tables.
 *
 * The header's free 64 bytes start with a text, since readers refuse a file whose first byte is 0.
 *
 * One class per distinct member list (names and value types), members in the JSON order;
 * numbers are written as "%.9g" text, booleans as "1" / "0", null as empty text. An object
 * with "path", "plistFile" and "resourceType" is a resource and gets exactly those three
 * members, in that order. Nodes are laid out breadth first, so the root is node 0 and every
 * node's children are consecutive; string offset 0 is the empty text.
 *
 *     std::string csb = CsbWriter::fromJson(R"({"a": 1, "b": [true, "x"]})");
 *     CsbWriter::setNodeField(csb, 0, CsbWriter::kChildArray, 20);  // misaligned children
 */
class CsbWriter
{
public:
    /** The image of the JSON text, stored or zlib-compressed; empty when the text does not
     *  parse or its root is not an object. */
    static std::string fromJson(const std::string& json, bool compressed = false);

    // Mutators. Offsets are those of a stored image (the data block at file offset 88).
    enum HeaderField { kDataSize = 64, kCompressSize = 68, kAttribOffset = 76, kNodeOffset = 80, kStringOffset = 84 };
    enum NodeField { kObjIndex, kAttribIndex, kChildNum, kValue, kChildArray };

    static uint32_t header(const std::string& image, HeaderField field);
    static void setHeader(std::string& image, HeaderField field, uint32_t value);
    /** Node i of the node area: a signed index, the count byte, or an offset field. */
    static void setNodeField(std::string& image, size_t node, NodeField field, int64_t value);
    static int64_t nodeField(const std::string& image, size_t node, NodeField field);
    /** Sets the string offset of attribute descriptor `attrib` (from the attribute area start). */
    static void setAttribName(std::string& image, size_t attrib, uint32_t stringOffset);
    /** Keeps the first `length` bytes. */
    static void truncate(std::string& image, size_t length);
    /** Replaces the image's last byte (the pool's final NUL) with 'x'. */
    static void dropFinalNul(std::string& image);
    /** Points node i's children back at node `target` (an ancestor, or i itself). */
    static void makeCycle(std::string& image, size_t node, size_t target);
    /** The stored image compressed, header updated. */
    static std::string compress(const std::string& storedImage);
};

}  // namespace test
}  // namespace lantern

#endif
