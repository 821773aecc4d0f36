#ifndef LANTERN_PLATFORM_LINUX_PLISTVALUE_H
#define LANTERN_PLATFORM_LINUX_PLISTVALUE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace lantern {
namespace host {

/** One value of a property list, with its children for arrays and dictionaries. Dictionary
 *  entries keep the order in which they were read or added; past a few entries an index finds
 *  a key without a walk. Null stands for a kind that has no counterpart here (binary sets and
 *  uids); writers and converters leave it out. */
class PlistValue
{
public:
    enum class Kind { Null, String, Integer, Real, Boolean, Date, Data, Array, Dictionary };

    PlistValue() = default;
    static PlistValue makeString(const std::string& text);
    static PlistValue makeInteger(int64_t value);
    static PlistValue makeReal(double value);
    static PlistValue makeBoolean(bool value);
    /** A date as seconds since 1970-01-01 00:00:00 UTC. */
    static PlistValue makeDate(double secondsSince1970);
    static PlistValue makeData(const std::string& bytes);
    static PlistValue makeArray();
    static PlistValue makeDictionary();

    /** Reads an XML or binary ("bplist00") property list. False, with a reason in error,
     *  when the bytes are not a well-formed property list. */
    static bool parse(const char* bytes, size_t size, PlistValue& out, std::string* error = nullptr);

    Kind kind() const { return m_kind; }
    bool isNumber() const { return m_kind == Kind::Integer || m_kind == Kind::Real || m_kind == Kind::Boolean; }

    /** Text of a string, bytes of a data value. */
    const std::string& text() const { return m_text; }
    int64_t integerValue() const;
    double realValue() const;
    bool boolValue() const;
    double dateValue() const { return m_number; }
    /** A number as text: integers in decimal, booleans "1" or "0", reals in the shortest
     *  form that reads back to the same double. */
    std::string numberText() const;

    /** Array elements. */
    const std::vector<PlistValue>& items() const { return m_values; }
    void append(PlistValue value);

    /** Dictionary entries: keys()[i] names values()[i]. */
    const std::vector<std::string>& keys() const { return m_keys; }
    const std::vector<PlistValue>& values() const { return m_values; }
    /** Sets the value of a key; an existing entry keeps its place. */
    void set(const std::string& key, const PlistValue& value);
    /** Appends an entry without looking for the key (readers that index keys themselves). */
    void appendEntry(std::string key, PlistValue value);
    /** Replaces the value of entry i. */
    void replaceValueAt(size_t i, PlistValue value);
    /** Removes a key; false when it was not there. */
    bool remove(const std::string& key);
    const PlistValue* find(const std::string& key) const;
    size_t count() const { return m_values.size(); }

    bool operator==(const PlistValue& other) const;
    bool operator!=(const PlistValue& other) const { return !(*this == other); }

    /** Shortest decimal text of a double that reads back exactly (%g style). */
    static std::string formatReal(double value);
    /** Shortest decimal text of a float that reads back to the same float. */
    static std::string formatFloat(float value);

private:
    /** Key to the position of its first entry; copies copy it. */
    struct KeyIndex
    {
        std::unique_ptr<std::unordered_map<std::string, size_t>> map;

        KeyIndex() = default;
        KeyIndex(const KeyIndex& other) { *this = other; }
        KeyIndex(KeyIndex&&) noexcept = default;
        KeyIndex& operator=(const KeyIndex& other)
        {
            if (this != &other)
                map = other.map ? std::make_unique<std::unordered_map<std::string, size_t>>(*other.map) : nullptr;
            return *this;
        }
        KeyIndex& operator=(KeyIndex&&) noexcept = default;
    };
    /** Dictionaries of this many entries or more keep the index. */
    static const size_t kIndexedFrom = 16;

    /** Position of the first entry of key, or count() when there is none. */
    size_t indexOf(const std::string& key) const;
    /** Brings the index up to the entry just appended. */
    void indexAppended();
    /** Makes the index from the keys (none below kIndexedFrom entries). */
    void indexAll();

    Kind m_kind = Kind::Null;
    std::string m_text;
    int64_t m_integer = 0;
    double m_number = 0;
    std::vector<std::string> m_keys;
    std::vector<PlistValue> m_values;
    KeyIndex m_index;
};

}  // namespace host
}  // namespace lantern

#endif
