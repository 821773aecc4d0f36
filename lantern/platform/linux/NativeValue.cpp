/*
 * Builds tagged values and converts between their numeric kinds. Each factory sets the type tag
 * and the one field that belongs to it, leaving the others at their defaults. The as...
 * conversions switch on the tag and do not parse text, so a string "12" reads as 0.
 */
#include "platform/linux/NativeValue.h"

NS_CC_BEGIN

NativeValue NativeValue::boolValue(bool value)
{
    NativeValue v;
    v.m_type = kBool;
    v.m_bool = value;
    return v;
}

NativeValue NativeValue::intValue(int value)
{
    NativeValue v;
    v.m_type = kInt;
    v.m_int = value;
    return v;
}

NativeValue NativeValue::floatValue(double value)
{
    NativeValue v;
    v.m_type = kFloat;
    v.m_float = value;
    return v;
}

NativeValue NativeValue::stringValue(const std::string& value)
{
    NativeValue v;
    v.m_type = kString;
    v.m_string = value;
    return v;
}

NativeValue NativeValue::arrayValue(const Array& value)
{
    NativeValue v;
    v.m_type = kArray;
    v.m_array = value;
    return v;
}

NativeValue NativeValue::dictionaryValue(const Dictionary& value)
{
    NativeValue v;
    v.m_type = kDictionary;
    v.m_dictionary = value;
    return v;
}

const char* NativeValue::typeCode() const
{
    switch (m_type)
    {
    case kBool: return "B";
    case kInt: return "i";
    case kFloat: return "f";
    default: return "";
    }
}

bool NativeValue::asBool() const
{
    switch (m_type)
    {
    case kBool: return m_bool;
    case kInt: return m_int != 0;
    case kFloat: return m_float != 0.0;
    default: return false;
    }
}

int NativeValue::asInt() const
{
    switch (m_type)
    {
    case kBool: return m_bool ? 1 : 0;
    case kInt: return m_int;
    case kFloat:
        // Converting an out-of-range double to int is undefined, so such values give 0, as does
        // NaN, which fails both comparisons. In range the fraction is dropped: -3.9 gives -3.
        if (m_float >= -2147483648.0 && m_float < 2147483648.0)
            return static_cast<int>(m_float);
        return 0;
    default: return 0;
    }
}

float NativeValue::asFloat() const
{
    switch (m_type)
    {
    case kBool: return m_bool ? 1.0f : 0.0f;
    case kInt: return static_cast<float>(m_int);
    case kFloat: return static_cast<float>(m_float);
    default: return 0.0f;
    }
}

double NativeValue::asDouble() const
{
    if (m_type == kFloat)
        return m_float;
    // An int goes straight to double because float would lose digits: 16777217 would come back as
    // 16777216.
    return m_type == kInt ? static_cast<double>(m_int) : static_cast<double>(asFloat());
}

long long NativeValue::asInt64() const
{
    if (m_type != kFloat)
        return asInt();
    // The upper bound is exclusive because 2^63 is exact as a double but one more than the largest
    // long long.
    if (m_float >= -9223372036854775808.0 && m_float < 9223372036854775808.0)
        return static_cast<long long>(m_float);
    return 0;
}

const NativeValue& NativeValue::operator[](const std::string& key) const
{
    // One shared null gives a missing key something to return by reference. Values that are not
    // dictionaries have an empty map and end here too, so chained lookups need no checks in
    // between.
    static const NativeValue kNullValue;
    auto it = m_dictionary.find(key);
    return it == m_dictionary.end() ? kNullValue : it->second;
}

NS_CC_END
