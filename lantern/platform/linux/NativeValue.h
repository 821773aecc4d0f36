#ifndef LANTERN_PLATFORM_LINUX_NATIVEVALUE_H
#define LANTERN_PLATFORM_LINUX_NATIVEVALUE_H

#include <map>
#include <string>
#include <vector>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/** A value passed to and from native class methods: null, boolean ("B"), int ("i"),
 *  float ("f", held in double precision), text, array or dictionary with text keys. */
class NativeValue
{
public:
    enum Type
    {
        kNull,
        kBool,
        kInt,
        kFloat,
        kString,
        kArray,
        kDictionary
    };
    typedef std::vector<NativeValue> Array;
    typedef std::map<std::string, NativeValue> Dictionary;

    NativeValue() = default;
    static NativeValue boolValue(bool value);
    static NativeValue intValue(int value);
    static NativeValue floatValue(double value);
    static NativeValue stringValue(const std::string& value);
    static NativeValue arrayValue(const Array& value);
    static NativeValue dictionaryValue(const Dictionary& value);

    Type getType() const { return m_type; }
    bool isNull() const { return m_type == kNull; }
    /** The type code of a number: "B", "i" or "f"; "" for other values. */
    const char* typeCode() const;

    bool asBool() const;
    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    /** Numbers as a 64-bit integer (0 for other values and out of range). */
    long long asInt64() const;
    const std::string& asString() const { return m_string; }
    const Array& asArray() const { return m_array; }
    const Dictionary& asDictionary() const { return m_dictionary; }
    /** The dictionary entry of a key, or a null value. */
    const NativeValue& operator[](const std::string& key) const;

private:
    Type m_type = kNull;
    bool m_bool = false;
    int m_int = 0;
    double m_float = 0.0;
    std::string m_string;
    Array m_array;
    Dictionary m_dictionary;
};

NS_CC_END

#endif
