#ifndef LANTERN_TESTS_SUPPORT_CCBDOCUMENTWRITER_H
#define LANTERN_TESTS_SUPPORT_CCBDOCUMENTWRITER_H

#include <cstdint>
#include <string>
#include <vector>

namespace lantern {
namespace test {

/** Writes binary scene documents (".ccbi") for tests, so that fixtures read as structure:
 *  Elias-gamma integers on a bit cursor (least significant bit first, byte-aligned after
 *  each integer), typed floats, the string table and cached strings, and the header, node
 *  record and property helpers. Every call appends and returns the writer.
 *
 *      CcbDocumentWriter w;
 *      w.header().strings({"CCNode", "position"}).noSequences()
 *       .node("CCNode").assign(0).animated(0).properties(1, 0)
 *       .property(0, "position").f(10).f(0.5f).u(0)
 *       .children(0);
 */
class CcbDocumentWriter
{
public:
    enum PropType
    {
        kPosition = 0, kSize = 1, kPoint = 2, kPointLock = 3, kScaleLock = 4, kDegrees = 5,
        kInteger = 6, kFloat = 7, kFloatVar = 8, kCheck = 9, kSpriteFrame = 10, kTexture = 11,
        kByte = 12, kColor3 = 13, kColor4FVar = 14, kFlip = 15, kBlendFunc = 16, kFntFile = 17,
        kText = 18, kFontTTF = 19, kIntegerLabeled = 20, kBlock = 21, kAnimation = 22,
        kCCBFile = 23, kString = 24, kBlockCCControl = 25, kFloatScale = 26, kFloatXY = 27
    };

    // Primitives.
    CcbDocumentWriter& u(uint32_t value);   ///< unsigned integer
    CcbDocumentWriter& s(int32_t value);    ///< signed integer
    CcbDocumentWriter& byte(uint8_t value);
    CcbDocumentWriter& boolean(bool value);
    /** A float in its shortest form: the four constant codes, else type 5 and four bytes. */
    CcbDocumentWriter& f(float value);
    /** A float written as type 4, a signed integer. */
    CcbDocumentWriter& fInt(int32_t value);
    /** A float written with the given raw type byte (5 to 255) and four bytes. */
    CcbDocumentWriter& fRaw(float value, uint8_t type = 5);
    /** A table string: 16-bit big-endian length, then the bytes. */
    CcbDocumentWriter& utf8(const std::string& text);
    /** A cached string: the index of the text in the string table (which must hold it). */
    CcbDocumentWriter& str(const std::string& text);
    CcbDocumentWriter& raw(const std::string& bytes);

    // Document structure.
    CcbDocumentWriter& header(uint32_t version = 5, bool jsControlled = false);
    /** The string count and the strings; remembered for str(). */
    CcbDocumentWriter& strings(const std::vector<std::string>& table);
    /** A sequence count of 0 and auto-play id -1. */
    CcbDocumentWriter& noSequences();
    /** A sequence without callback and sound keyframes. */
    CcbDocumentWriter& sequence(float duration, const std::string& name, uint32_t id, int32_t chainedId = -1);
    CcbDocumentWriter& node(const std::string& className);
    /** The assignment type and, when it is not 0, the name. */
    CcbDocumentWriter& assign(uint32_t type, const std::string& name = "");
    CcbDocumentWriter& animated(uint32_t sequenceCount);
    CcbDocumentWriter& properties(uint32_t regular, uint32_t extra);
    /** A property record's type, name and platform; its value follows. */
    CcbDocumentWriter& property(uint32_t type, const std::string& name, uint8_t platform = 0);
    CcbDocumentWriter& children(uint32_t count);
    /** A plain "CCNode" record without assignment, animation, properties or children. */
    CcbDocumentWriter& plainNode(const std::string& className = "CCNode");

    const std::string& bytes() const { return m_bytes; }

private:
    /** The Elias-gamma code of v (at least 1), then byte alignment. */
    void gamma(uint64_t v);
    void bit(bool value);
    void align();

    std::string m_bytes;
    int m_bit = 0;
    std::vector<std::string> m_table;
};

/** Bytes from hex text; spaces are skipped. */
std::string hexBytes(const std::string& hex);

}  // namespace test
}  // namespace lantern

#endif
