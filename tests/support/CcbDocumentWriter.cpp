/*
 * Builds scene documents byte by byte for tests. The structure calls break down into u(), s(),
 * f(), byte() and str(), and the integers among them go through gamma() and bit(), which keep a
 * bit cursor in the last byte. The writer checks no order: the caller has to make the calls in
 * document order, with strings() ahead of anything that names a string, since str() looks names up
 * in the table stored there.
 */
#include "support/CcbDocumentWriter.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace lantern {
namespace test {

// m_bit is the next free position in the last byte; 0 means the next bit opens a new byte. After
// the eighth bit it wraps to 0.
void CcbDocumentWriter::bit(bool value)
{
    if (m_bit == 0)
        m_bytes.push_back('\0');
    if (value)
        m_bytes.back() = static_cast<char>(static_cast<unsigned char>(m_bytes.back()) | (1u << m_bit));
    m_bit = (m_bit + 1) % 8;
}

void CcbDocumentWriter::align()
{
    // The unused high bits of the last byte stay 0; on a byte boundary this changes nothing.
    m_bit = 0;
}

// Writes n zeros, a one, then the n bits below the top bit of v, highest first. For v = 5, n is 2
// and the bits are 0 0 1 0 1, which fill the byte from the bottom and give 0x14.
void CcbDocumentWriter::gamma(uint64_t v)
{
    int n = 0;
    while ((v >> (n + 1)) != 0)
        n++;
    for (int i = 0; i < n; i++)
        bit(false);
    bit(true);
    for (int i = n - 1; i >= 0; i--)
        bit(((v >> i) & 1) != 0);
    align();
}

CcbDocumentWriter& CcbDocumentWriter::u(uint32_t value)
{
    // The code can't express 0, hence the + 1, done in 64 bits so that 0xFFFFFFFF doesn't wrap to
    // 0.
    gamma(uint64_t(value) + 1);
    return *this;
}

CcbDocumentWriter& CcbDocumentWriter::s(int32_t value)
{
    // v odd reads (v - 1) / 2, v even reads -(v / 2).
    int64_t x = value;
    // Maps 0, 1, -1, 2, -2 to 1, 3, 2, 5, 4. In 64 bits even the smallest int32_t can be negated
    // and doubled.
    gamma(x >= 0 ? uint64_t(2 * x + 1) : uint64_t(-2 * x));
    return *this;
}

CcbDocumentWriter& CcbDocumentWriter::byte(uint8_t value)
{
    align();
    m_bytes.push_back(static_cast<char>(value));
    return *this;
}

CcbDocumentWriter& CcbDocumentWriter::boolean(bool value)
{
    return byte(value ? 1 : 0);
}

CcbDocumentWriter& CcbDocumentWriter::f(float value)
{
    // Negative zero compares equal to 0, but code 0 would lose its sign, so it takes the raw form.
    if (value == 0.0f && !std::signbit(value))
        return byte(0);
    if (value == 1.0f)
        return byte(1);
    if (value == -1.0f)
        return byte(2);
    if (value == 0.5f)
        return byte(3);
    return fRaw(value, 5);
}

CcbDocumentWriter& CcbDocumentWriter::fInt(int32_t value)
{
    byte(4);
    return s(value);
}

CcbDocumentWriter& CcbDocumentWriter::fRaw(float value, uint8_t type)
{
    byte(type);
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // Low byte first: 1.5f is 0x3FC00000 and becomes 00 00 C0 3F.
    for (int i = 0; i < 4; i++)
        m_bytes.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
    return *this;
}

CcbDocumentWriter& CcbDocumentWriter::utf8(const std::string& text)
{
    // High byte first, unlike the floats: 300 bytes give 1 and 44. Two bytes hold the length, so a
    // text must stay below 65536 bytes.
    byte(static_cast<uint8_t>(text.size() >> 8));
    byte(static_cast<uint8_t>(text.size() & 0xFF));
    m_bytes += text;
    return *this;
}

CcbDocumentWriter& CcbDocumentWriter::str(const std::string& text)
{
    // If the table holds a text twice, the first index is used.
    for (size_t i = 0; i < m_table.size(); i++)
    {
        if (m_table[i] == text)
            return u(static_cast<uint32_t>(i));
    }
    throw std::invalid_argument("string not in the table: " + text);
}

CcbDocumentWriter& CcbDocumentWriter::raw(const std::string& bytes)
{
    align();
    m_bytes += bytes;
    return *this;
}

CcbDocumentWriter& CcbDocumentWriter::header(uint32_t version, bool jsControlled)
{
    raw("ibcc");
    u(version);
    return boolean(jsControlled);
}

CcbDocumentWriter& CcbDocumentWriter::strings(const std::vector<std::string>& table)
{
    // Replaces any earlier table, so indexes written from here on refer to this one.
    m_table = table;
    u(static_cast<uint32_t>(table.size()));
    for (const std::string& text : table)
        utf8(text);
    return *this;
}

CcbDocumentWriter& CcbDocumentWriter::noSequences()
{
    // Comes out as the two bytes 01 02: the count 0 is coded as 1, the id -1 as 2.
    return u(0).s(-1);
}

CcbDocumentWriter& CcbDocumentWriter::sequence(float duration, const std::string& name, uint32_t id,
                                               int32_t chainedId)
{
    // The closing zeros are the counts of the callback and sound keyframes.
    return f(duration).str(name).u(id).s(chainedId).u(0).u(0);
}

CcbDocumentWriter& CcbDocumentWriter::node(const std::string& className)
{
    return str(className);
}

CcbDocumentWriter& CcbDocumentWriter::assign(uint32_t type, const std::string& name)
{
    u(type);
    if (type != 0)
        str(name);
    return *this;
}

CcbDocumentWriter& CcbDocumentWriter::animated(uint32_t sequenceCount)
{
    return u(sequenceCount);
}

CcbDocumentWriter& CcbDocumentWriter::properties(uint32_t regular, uint32_t extra)
{
    return u(regular).u(extra);
}

CcbDocumentWriter& CcbDocumentWriter::property(uint32_t type, const std::string& name, uint8_t platform)
{
    return u(type).str(name).byte(platform);
}

CcbDocumentWriter& CcbDocumentWriter::children(uint32_t count)
{
    return u(count);
}

CcbDocumentWriter& CcbDocumentWriter::plainNode(const std::string& className)
{
    return node(className).assign(0).animated(0).properties(0, 0).children(0);
}

std::string hexBytes(const std::string& hex)
{
    std::string out;
    // Holds the first digit of a pair, or -1 between pairs. "4F 0a" gives two bytes; a single
    // digit left at the end is dropped.
    int high = -1;
    for (char c : hex)
    {
        if (std::isspace(static_cast<unsigned char>(c)))
            continue;
        // Expects hex digits only; letters of either case work, so 'F' and 'f' both give 15.
        int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
        if (high < 0)
        {
            high = d;
        }
        else
        {
            out.push_back(static_cast<char>(high * 16 + d));
            high = -1;
        }
    }
    return out;
}

}  // namespace test
}  // namespace lantern
