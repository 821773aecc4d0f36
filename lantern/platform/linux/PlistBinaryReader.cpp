/*
 * Turns the bytes of a binary property list into a PlistValue tree. After the signature check,
 * readTrailer takes the table position and integer sizes from the end of the file, and every later
 * step depends on them. readObject then expands the top object recursively: objectOffset maps a
 * reference to a position, need checks ranges, and charge draws on a budget shared by the whole
 * read. Failures travel back as false, with the reason held in m_error.
 */
#include "platform/linux/PlistBinaryReader.h"

#include <cstring>
#include <unordered_map>
#include <utility>

namespace lantern {
namespace host {

namespace {

const char kMagic[] = "bplist00";
const size_t kHeaderSize = 8;
const size_t kTrailerSize = 32;
// Seconds from 1970-01-01 to 2001-01-01, the epoch of binary dates.
const double kDateEpoch = 978307200.0;

// Writes one code point as one to four UTF-8 bytes: 0x20AC takes the three-byte branch and becomes
// E2 82 AC. Surrogates are not filtered here; the UTF-16 case in readObject replaces them first.
void appendUtf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80)
    {
        out += static_cast<char>(cp);
    }
    else if (cp < 0x800)
    {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else if (cp < 0x10000)
    {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

bool PlistBinaryReader::isBinary(const char* bytes, size_t size)
{
    return bytes && size >= kHeaderSize && std::memcmp(bytes, kMagic, kHeaderSize) == 0;
}

bool PlistBinaryReader::read(const unsigned char* bytes, size_t size, PlistValue& out, std::string& error)
{
    if (!isBinary(reinterpret_cast<const char*>(bytes), size))
    {
        error = "not a binary property list";
        return false;
    }
    PlistBinaryReader reader(bytes, size);
    // Built in a local so that the caller's value stays unchanged when the read fails partway.
    PlistValue result;
    // The order matters: readTrailer sets m_topObject and the limits that readObject checks
    // against.
    if (!reader.readTrailer() || !reader.readObject(reader.m_topObject, 0, result))
    {
        error = reader.m_error;
        return false;
    }
    out = std::move(result);
    return true;
}

PlistBinaryReader::PlistBinaryReader(const unsigned char* bytes, size_t size)
    : m_bytes(bytes), m_size(size)
{
    // The expanded tree may repeat shared objects; bound what it may cost in total.
    // A tree without sharing has at most one node per byte, so this never refuses one.
    m_budget = 16ull * 1024 * 1024 + 2 * sizeof(PlistValue) * static_cast<uint64_t>(size);
}

bool PlistBinaryReader::fail(const std::string& reason)
{
    // The first reason wins, so a caller may report a general failure after a more specific one
    // without hiding it.
    if (m_error.empty())
    {
        m_error = reason;
    }
    return false;
}

bool PlistBinaryReader::charge(uint64_t cost)
{
    // Compared before subtracting, since the unsigned budget would otherwise wrap to a huge value.
    // Charges are never given back during a read.
    if (cost > m_budget)
    {
        return fail("expanded object tree too large");
    }
    m_budget -= cost;
    return true;
}

bool PlistBinaryReader::need(uint64_t pos, uint64_t length)
{
    // Tests the length against the room left, as pos + length could overflow. With m_objectsEnd at
    // 100 and pos at 90, a length of 10 passes and 11 fails.
    if (pos < kHeaderSize || pos > m_objectsEnd || length > m_objectsEnd - pos)
    {
        return fail("object data outside the file");
    }
    return true;
}

// Reads a big-endian number: bytes 01 2C give 300. There is no range check here, so callers must
// have verified the bytes, and a width above 8 would push the leading bytes out.
bool PlistBinaryReader::readUnsigned(uint64_t pos, unsigned width, uint64_t& value)
{
    value = 0;
    for (unsigned i = 0; i < width; i++)
    {
        value = (value << 8) | m_bytes[pos + i];
    }
    return true;
}

bool PlistBinaryReader::readTrailer()
{
    // Also keeps the subtractions of the trailer size below from wrapping.
    if (m_size < kHeaderSize + kTrailerSize)
    {
        return fail("file too short");
    }
    const unsigned char* t = m_bytes + m_size - kTrailerSize;
    m_offsetSize = t[6];
    m_refSize = t[7];
    uint64_t trailer = m_size - kTrailerSize;
    readUnsigned(trailer + 8, 8, m_objectCount);
    readUnsigned(trailer + 16, 8, m_topObject);
    readUnsigned(trailer + 24, 8, m_offsetTable);
    // Must come before the table check below, which divides by m_offsetSize.
    if (m_offsetSize < 1 || m_offsetSize > 8 || m_refSize < 1 || m_refSize > 8)
    {
        return fail("bad integer sizes in trailer");
    }
    if (m_objectCount == 0 || m_topObject >= m_objectCount)
    {
        return fail("bad object count or top object");
    }
    // Division avoids the overflow that count times size could cause. With the table at 100, the
    // trailer at 110 and two-byte offsets, at most 5 objects are accepted.
    if (m_offsetTable < kHeaderSize || m_offsetTable > trailer
        || m_objectCount > (trailer - m_offsetTable) / m_offsetSize)
    {
        return fail("offset table outside the file");
    }
    // Objects must lie between the header and the offset table; need and objectOffset enforce this
    // limit.
    m_objectsEnd = m_offsetTable;
    // One flag per object, allocated after the count has been shown to fit the file, so a false
    // count cannot ask for a huge vector.
    m_onPath.assign(static_cast<size_t>(m_objectCount), false);
    return true;
}

bool PlistBinaryReader::objectOffset(uint64_t ref, uint64_t& offset)
{
    if (ref >= m_objectCount)
    {
        return fail("object reference out of range");
    }
    // In bounds because ref is below m_objectCount and readTrailer checked that the table holds
    // that many entries.
    readUnsigned(m_offsetTable + ref * m_offsetSize, m_offsetSize, offset);
    // An offset strictly below m_objectsEnd guarantees that readObject can read at least the
    // marker byte.
    if (offset < kHeaderSize || offset >= m_objectsEnd)
    {
        return fail("object offset outside the file");
    }
    return true;
}

// Expects pos just past the marker and leaves it at the first payload byte. Counts up to 14 sit in
// the low nibble; 15 means an integer object follows: 5F 10 14 is a string of 20 bytes.
bool PlistBinaryReader::readCount(uint64_t& pos, unsigned char marker, uint64_t& count)
{
    count = marker & 0x0F;
    if (count != 0x0F)
    {
        return true;
    }
    if (!need(pos, 1))
    {
        return false;
    }
    unsigned char intMarker = m_bytes[pos++];
    // Only widths of 1, 2, 4 and 8 bytes are accepted, which is what fits in count.
    if ((intMarker & 0xF0) != 0x10 || (intMarker & 0x0F) > 3)
    {
        return fail("bad extended count");
    }
    unsigned width = 1u << (intMarker & 0x0F);
    if (!need(pos, width))
    {
        return false;
    }
    readUnsigned(pos, width, count);
    pos += width;
    return true;
}

// Expands one object and, through its references, everything below it. The high nibble of the
// marker selects the kind and the low nibble holds a size or count. On failure out is not written.
bool PlistBinaryReader::readObject(uint64_t ref, int depth, PlistValue& out)
{
    // Bounds the recursion and so the stack use; the top object is at depth 0.
    if (depth > kMaxDepth)
    {
        return fail("nesting too deep");
    }
    uint64_t pos = 0;
    // Charged on each visit, so an object referenced from many places pays every time it is
    // expanded.
    if (!objectOffset(ref, pos) || !charge(sizeof(PlistValue)))
    {
        return false;
    }
    unsigned char marker = m_bytes[pos++];
    unsigned char low = marker & 0x0F;
    switch (marker >> 4)
    {
        case 0x0:
            if (marker == 0x08 || marker == 0x09)
            {
                out = PlistValue::makeBoolean(marker == 0x09);
                return true;
            }
            if (marker == 0x00)
            {
                out = PlistValue();
                return true;
            }
            return fail("unknown object marker");
        case 0x1:
        {
            if (low > 4)
            {
                return fail("bad integer size");
            }
            unsigned width = 1u << low;
            if (!need(pos, width))
            {
                return false;
            }
            uint64_t v = 0;
            // A 16-byte integer keeps its low 64 bits.
            readUnsigned(pos + (width > 8 ? width - 8 : 0), width > 8 ? 8 : width, v);
            // Widths below 8 bytes are zero-extended, so a single FF is 255, while eight FF bytes
            // become -1 through the signed cast.
            out = PlistValue::makeInteger(static_cast<int64_t>(v));
            return true;
        }
        case 0x2:
        case 0x3:
        {
            bool isDate = (marker >> 4) == 0x3;
            // Reals take 4 or 8 bytes, dates 8 only.
            if ((low != 2 && low != 3) || (isDate && low != 3))
            {
                return fail("bad real size");
            }
            unsigned width = 1u << low;
            if (!need(pos, width))
            {
                return false;
            }
            uint64_t bits = 0;
            readUnsigned(pos, width, bits);
            double value;
            if (width == 4)
            {
                // The bits are copied into a float and then widened, since a four-byte real has a
                // different layout from a double.
                uint32_t b32 = static_cast<uint32_t>(bits);
                float f;
                std::memcpy(&f, &b32, 4);
                value = f;
            }
            else
            {
                std::memcpy(&value, &bits, 8);
            }
            out = isDate ? PlistValue::makeDate(value + kDateEpoch) : PlistValue::makeReal(value);
            return true;
        }
        case 0x4:
        case 0x5:
        {
            uint64_t count = 0;
            // Range and budget are both checked before the string is allocated, at one unit per
            // byte.
            if (!readCount(pos, marker, count) || !need(pos, count) || !charge(count))
            {
                return false;
            }
            std::string bytes(reinterpret_cast<const char*>(m_bytes + pos), static_cast<size_t>(count));
            out = (marker >> 4) == 0x4 ? PlistValue::makeData(bytes) : PlistValue::makeString(bytes);
            return true;
        }
        case 0x6:
        {
            uint64_t count = 0;
            // The count counts 16-bit units. Comparing it with m_objectsEnd first keeps count * 2
            // and count * 3 from wrapping. Three is the most UTF-8 bytes one unit can produce; a
            // surrogate pair makes four from two units.
            if (!readCount(pos, marker, count) || count > m_objectsEnd || !need(pos, count * 2)
                || !charge(count * 3))
            {
                return fail("UTF-16 string outside the file");
            }
            std::string text;
            for (uint64_t i = 0; i < count; i++)
            {
                uint32_t unit = (m_bytes[pos + 2 * i] << 8) | m_bytes[pos + 2 * i + 1];
                // A high surrogate followed by a low one forms a single code point: D83D DE00
                // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The i + 1 test keeps the
                // look-ahead inside the string.
                if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < count)
                {
                    uint32_t next = (m_bytes[pos + 2 * i + 2] << 8) | m_bytes[pos + 2 * i + 3];
                    if (next >= 0xDC00 && next < 0xE000)
                    {
                        appendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                        i++;
                        continue;
                    }
                }
                // A surrogate without its partner becomes U+FFFD, as it has no valid UTF-8 form.
                appendUtf8(text, (unit >= 0xD800 && unit < 0xE000) ? 0xFFFD : unit);
            }
            out = PlistValue::makeString(text);
            return true;
        }
        case 0x8:
            // Archiver uids have no counterpart.
            out = PlistValue();
            return true;
        case 0xA:
        case 0xC:
        case 0xD:
        {
            uint64_t count = 0;
            if (!readCount(pos, marker, count))
            {
                return false;
            }
            bool isDict = (marker >> 4) == 0xD;
            uint64_t refs = isDict ? count * 2 : count;
            // The count is compared first because a huge one could wrap the products and pass the
            // range check.
            if (count > m_objectsEnd || !need(pos, refs * m_refSize))
            {
                return fail("container references outside the file");
            }
            if ((marker >> 4) == 0xC)
            {
                // Sets have no counterpart.
                out = PlistValue();
                return true;
            }
            // The flag is set only while a container is being expanded, so meeting it again means
            // the object contains itself. Two siblings sharing one object are fine, as the flag is
            // cleared in between.
            if (m_onPath[static_cast<size_t>(ref)])
            {
                return fail("reference cycle");
            }
            m_onPath[static_cast<size_t>(ref)] = true;
            PlistValue result = isDict ? PlistValue::makeDictionary() : PlistValue::makeArray();
            // Maps each key to its position in the result, so a repeated key is found without
            // scanning the entries.
            std::unordered_map<std::string, size_t> index;
            bool ok = true;
            for (uint64_t i = 0; ok && i < count; i++)
            {
                uint64_t valueRef = 0;
                // A dictionary stores all its key references first, then all its value references.
                // With 3 entries and one-byte references, the first key is at pos and its value at
                // pos + 3.
                readUnsigned(pos + (isDict ? count + i : i) * m_refSize, m_refSize, valueRef);
                PlistValue value;
                ok = readObject(valueRef, depth + 1, value);
                if (ok && isDict)
                {
                    uint64_t keyRef = 0;
                    readUnsigned(pos + i * m_refSize, m_refSize, keyRef);
                    PlistValue key;
                    ok = readObject(keyRef, depth + 1, key);
                    if (ok && key.kind() != PlistValue::Kind::String)
                    {
                        ok = fail("dictionary key is not a string");
                    }
                    if (ok)
                    {
                        auto found = index.find(key.text());
                        if (found != index.end())
                        {
                            // A repeated key keeps its first position but takes the last value:
                            // a=1, b=2, a=3 yields a=3, b=2.
                            result.replaceValueAt(found->second, std::move(value));
                        }
                        else
                        {
                            // Must run before the append, while count() is still the position the
                            // new entry will get.
                            index.emplace(key.text(), result.count());
                            result.appendEntry(key.text(), std::move(value));
                        }
                    }
                }
                else if (ok)
                {
                    result.append(std::move(value));
                }
            }
            // Cleared whether or not the loop succeeded, before the finished container is moved
            // out.
            m_onPath[static_cast<size_t>(ref)] = false;
            if (ok)
            {
                out = std::move(result);
            }
            return ok;
        }
        default:
            return fail("unknown object marker");
    }
}

}  // namespace host
}  // namespace lantern
