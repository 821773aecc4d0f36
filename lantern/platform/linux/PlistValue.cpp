/*
 * Implements a tagged property list value in which the kind decides which shared field holds the
 * content, and the factories set both together. Strings and data bytes share one field, integers
 * and booleans another, reals and dates a third, while arrays and dictionaries keep their children
 * in a vector. Dictionary keys and children are parallel vectors, so position i means the same
 * entry in both. Any change to the keys must be carried into the hash index where one exists,
 * because lookups rely on it alone once it is there.
 */
#include "platform/linux/PlistValue.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "platform/linux/PlistBinaryReader.h"
#include "platform/linux/PlistXmlReader.h"

namespace lantern {
namespace host {

PlistValue PlistValue::makeString(const std::string& text)
{
    PlistValue v;
    v.m_kind = Kind::String;
    v.m_text = text;
    return v;
}

PlistValue PlistValue::makeInteger(int64_t value)
{
    PlistValue v;
    v.m_kind = Kind::Integer;
    v.m_integer = value;
    return v;
}

PlistValue PlistValue::makeReal(double value)
{
    PlistValue v;
    v.m_kind = Kind::Real;
    v.m_number = value;
    return v;
}

PlistValue PlistValue::makeBoolean(bool value)
{
    PlistValue v;
    v.m_kind = Kind::Boolean;
    v.m_integer = value ? 1 : 0;
    return v;
}

PlistValue PlistValue::makeDate(double secondsSince1970)
{
    PlistValue v;
    v.m_kind = Kind::Date;
    v.m_number = secondsSince1970;
    return v;
}

PlistValue PlistValue::makeData(const std::string& bytes)
{
    PlistValue v;
    v.m_kind = Kind::Data;
    v.m_text = bytes;
    return v;
}

PlistValue PlistValue::makeArray()
{
    PlistValue v;
    v.m_kind = Kind::Array;
    return v;
}

PlistValue PlistValue::makeDictionary()
{
    PlistValue v;
    v.m_kind = Kind::Dictionary;
    return v;
}

bool PlistValue::parse(const char* bytes, size_t size, PlistValue& out, std::string* error)
{
    std::string reason;
    bool ok;
    // The bytes themselves choose the reader: whatever is not recognised as binary goes to the XML
    // reader, which then reports the reason if it is neither.
    if (PlistBinaryReader::isBinary(bytes, size))
    {
        ok = PlistBinaryReader::read(reinterpret_cast<const unsigned char*>(bytes), size, out, reason);
    }
    else
    {
        ok = PlistXmlReader::read(bytes, size, out, reason);
    }
    // The caller's error string is written only on failure, so it keeps its former content after a
    // successful parse.
    if (!ok && error)
    {
        *error = reason;
    }
    return ok;
}

int64_t PlistValue::integerValue() const
{
    switch (m_kind)
    {
        case Kind::Integer:
        case Kind::Boolean:
            return m_integer;
        case Kind::Real:
            // NaN fails both range comparisons below and would reach the cast, where converting it
            // to an integer is undefined.
            if (std::isnan(m_number))
            {
                return 0;
            }
            // The constant is 2^63. INT64_MAX itself has no exact double, so the test is >=
            // against the next value up; anything that passes both bounds fits the cast, which
            // drops the fraction (-2.7 gives -2).
            if (m_number >= 9.2233720368547758e18)
            {
                return INT64_MAX;
            }
            if (m_number <= -9.2233720368547758e18)
            {
                return INT64_MIN;
            }
            return static_cast<int64_t>(m_number);
        case Kind::String:
            // Reads leading digits and ignores what follows: "12abc" gives 12, "abc" gives 0, and
            // values out of range stop at the int64_t limits.
            return std::strtoll(m_text.c_str(), nullptr, 10);
        default:
            return 0;
    }
}

double PlistValue::realValue() const
{
    switch (m_kind)
    {
        case Kind::Integer:
        case Kind::Boolean:
            return static_cast<double>(m_integer);
        case Kind::Real:
        case Kind::Date:
            return m_number;
        case Kind::String:
            return std::strtod(m_text.c_str(), nullptr);
        default:
            return 0;
    }
}

bool PlistValue::boolValue() const
{
    switch (m_kind)
    {
        case Kind::Integer:
        case Kind::Boolean:
            return m_integer != 0;
        case Kind::Real:
            return m_number != 0;
        case Kind::String:
        {
            const char* s = m_text.c_str();
            while (*s == ' ' || *s == '\t')
            {
                s++;
            }
            // Only the start of the text is compared, in any letter case, so "YES" and "true"
            // count as true. Everything else is true only if it begins with a nonzero number: "2"
            // is true, "0" and "no" are false.
            if (strncasecmp(s, "yes", 3) == 0 || strncasecmp(s, "true", 4) == 0)
            {
                return true;
            }
            return std::strtol(s, nullptr, 10) != 0;
        }
        default:
            return false;
    }
}

// Tries growing precisions until the text reads back as the same double. Infinity matches in the
// first round; NaN equals nothing, so it runs through the loop and leaves by the last return.
std::string PlistValue::formatReal(double value)
{
    char buf[40];
    // Whole numbers read back as their digits ("40", not "4e+01"): integer readers take the text.
    if (value > -1e15 && value < 1e15 && value == static_cast<double>(static_cast<long long>(value)))
    {
        std::snprintf(buf, sizeof(buf), "%lld", static_cast<long long>(value));
        return buf;
    }
    // 17 significant digits are enough to tell any two doubles apart, so a finite value returns
    // inside the loop at the latest there. 0.1 already stops at one digit.
    for (int precision = 1; precision <= 17; precision++)
    {
        std::snprintf(buf, sizeof(buf), "%.*g", precision, value);
        if (std::strtod(buf, nullptr) == value)
        {
            return buf;
        }
    }
    return buf;
}

// Compares after strtof, not strtod: 0.1f widened to double is about 0.100000001, yet "0.1"
// already reads back as the same float. Nine digits are enough for any float. Whole numbers have
// no form of their own here, so 40 becomes "4e+01".
std::string PlistValue::formatFloat(float value)
{
    char buf[40];
    for (int precision = 1; precision <= 9; precision++)
    {
        std::snprintf(buf, sizeof(buf), "%.*g", precision, static_cast<double>(value));
        if (std::strtof(buf, nullptr) == value)
        {
            return buf;
        }
    }
    return buf;
}

std::string PlistValue::numberText() const
{
    switch (m_kind)
    {
        case Kind::Integer:
            return std::to_string(m_integer);
        case Kind::Boolean:
            return m_integer ? "1" : "0";
        case Kind::Real:
            return formatReal(m_number);
        default:
            // A string gives its own text; kinds that never set the text field give an empty
            // string.
            return m_text;
    }
}

void PlistValue::append(PlistValue value)
{
    m_values.push_back(std::move(value));
}

// A result equal to m_keys.size() means "not found"; callers must test for it before using it as a
// position. Both paths give the first of several equal keys.
size_t PlistValue::indexOf(const std::string& key) const
{
    if (m_index.map)
    {
        auto it = m_index.map->find(key);
        return it == m_index.map->end() ? m_keys.size() : it->second;
    }
    size_t i = 0;
    while (i < m_keys.size() && m_keys[i] != key)
    {
        i++;
    }
    return i;
}

void PlistValue::indexAppended()
{
    if (m_index.map)
    {
        // A key appended twice is found at its first entry.
        m_index.map->emplace(m_keys.back(), m_keys.size() - 1);
        return;
    }
    // Without a map this does nothing until the entry count reaches kIndexedFrom, when the whole
    // map is built at once.
    indexAll();
}

// Rebuilds from nothing, so it is also right after positions have shifted. A dictionary that
// shrank from 16 entries to 15 loses its map here and goes back to the linear walk.
void PlistValue::indexAll()
{
    m_index.map.reset();
    if (m_keys.size() < kIndexedFrom)
    {
        return;
    }
    m_index.map = std::make_unique<std::unordered_map<std::string, size_t>>();
    m_index.map->reserve(m_keys.size() * 2);
    for (size_t i = 0; i < m_keys.size(); i++)
    {
        m_index.map->emplace(m_keys[i], i);
    }
}

// The caller must know that the key is new. A duplicate would be stored and counted, but find()
// would keep returning the earlier entry.
void PlistValue::appendEntry(std::string key, PlistValue value)
{
    m_keys.push_back(std::move(key));
    m_values.push_back(std::move(value));
    indexAppended();
}

void PlistValue::replaceValueAt(size_t i, PlistValue value)
{
    m_values[i] = std::move(value);
}

void PlistValue::set(const std::string& key, const PlistValue& value)
{
    const size_t i = indexOf(key);
    if (i < m_keys.size())
    {
        m_values[i] = value;
        return;
    }
    m_keys.push_back(key);
    m_values.push_back(value);
    indexAppended();
}

// Removes the first entry with this key and closes the gap, so the order of the rest is kept.
bool PlistValue::remove(const std::string& key)
{
    const size_t i = indexOf(key);
    if (i == m_keys.size())
    {
        return false;
    }
    m_keys.erase(m_keys.begin() + static_cast<std::ptrdiff_t>(i));
    m_values.erase(m_values.begin() + static_cast<std::ptrdiff_t>(i));
    if (m_index.map)
    {
        // The entries behind it moved.
        indexAll();
    }
    return true;
}

// The pointer leads into the vector of children, so adding or removing entries can invalidate it.
const PlistValue* PlistValue::find(const std::string& key) const
{
    const size_t i = indexOf(key);
    return i < m_keys.size() ? &m_values[i] : nullptr;
}

// Kinds must match exactly: integer 1 differs from both real 1.0 and true. Dictionaries with the
// same entries in another order are unequal, since the key vectors are compared in sequence. The
// index is left out because it follows from the keys.
bool PlistValue::operator==(const PlistValue& other) const
{
    if (m_kind != other.m_kind)
    {
        return false;
    }
    switch (m_kind)
    {
        case Kind::Null:
            return true;
        case Kind::String:
        case Kind::Data:
            return m_text == other.m_text;
        case Kind::Integer:
        case Kind::Boolean:
            return m_integer == other.m_integer;
        case Kind::Real:
        case Kind::Date:
            // NaN is treated as equal to NaN, so that a value holding one still equals its own
            // copy.
            return m_number == other.m_number || (std::isnan(m_number) && std::isnan(other.m_number));
        case Kind::Array:
        case Kind::Dictionary:
            return m_keys == other.m_keys && m_values == other.m_values;
    }
    return false;
}

}  // namespace host
}  // namespace lantern
