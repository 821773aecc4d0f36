#ifndef LANTERN_PLATFORM_LINUX_PLISTBINARYREADER_H
#define LANTERN_PLATFORM_LINUX_PLISTBINARYREADER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/linux/PlistValue.h"

namespace lantern {
namespace host {

/** Reads binary property lists ("bplist00"). Every size, offset and reference is checked
 *  against the buffer before use; nesting is capped, reference cycles are refused and the
 *  expanded tree is held to a budget, so hostile input fails instead of crashing or hanging. */
class PlistBinaryReader
{
public:
    static const int kMaxDepth = 256;

    static bool isBinary(const char* bytes, size_t size);
    static bool read(const unsigned char* bytes, size_t size, PlistValue& out, std::string& error);

private:
    PlistBinaryReader(const unsigned char* bytes, size_t size);
    bool readTrailer();
    bool readObject(uint64_t ref, int depth, PlistValue& out);
    bool objectOffset(uint64_t ref, uint64_t& offset);
    bool readCount(uint64_t& pos, unsigned char marker, uint64_t& count);
    bool readUnsigned(uint64_t pos, unsigned width, uint64_t& value);
    bool need(uint64_t pos, uint64_t length);
    bool fail(const std::string& reason);
    bool charge(uint64_t cost);

    const unsigned char* m_bytes;
    uint64_t m_size;
    uint64_t m_objectsEnd = 0;
    unsigned m_offsetSize = 0;
    unsigned m_refSize = 0;
    uint64_t m_objectCount = 0;
    uint64_t m_topObject = 0;
    uint64_t m_offsetTable = 0;
    uint64_t m_budget = 0;
    std::vector<bool> m_onPath;
    std::string m_error;
};

}  // namespace host
}  // namespace lantern

#endif
