/*
 * Declares a value that can hold a number, a boolean, text, a reference-counted object, or a
 * dictionary or list of further values. The tag says which union member is live, and the class
 * owns whatever that member points to. Values are made by static factories and read by getters of
 * the same names, told apart by their parameters.
 */
#ifndef LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_CCLUAVALUE_H
#define LANTERN_SCRIPTING_LUA_LANTERN_SUPPORT_CCLUAVALUE_H

#include <list>
#include <map>
#include <string>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCObject;
// Declared early because the container types below name the class, and the class in turn uses
// them.
class CCLuaValue;

typedef int LUA_FUNCTION;
// Being a std::map, it keeps one value per key and iterates in key order, not insertion order.
typedef std::map<std::string, CCLuaValue> CCLuaValueDict;
typedef CCLuaValueDict::const_iterator CCLuaValueDictIterator;
typedef std::list<CCLuaValue> CCLuaValueArray;
typedef CCLuaValueArray::const_iterator CCLuaValueArrayIterator;

typedef enum {
    CCLuaValueTypeInt,
    CCLuaValueTypeFloat,
    CCLuaValueTypeBoolean,
    CCLuaValueTypeString,
    CCLuaValueTypeDict,
    CCLuaValueTypeArray,
    CCLuaValueTypeCCObject
} CCLuaValueType;

// Has no record of its live member and frees nothing itself; the class below does both. The string
// pointer is owned as well.
typedef union {
    int intValue;
    float floatValue;
    bool booleanValue;
    std::string* stringValue;
    CCLuaValueDict* dictValue;  // owning
    CCLuaValueArray* arrayValue;  // owning
    CCObject* ccobjectValue;  // owning
} CCLuaValueField;

/** A tagged value tree handed to Lua in one push: numbers, text, objects, tables. */
class CCLuaValue
{
public:
    static const CCLuaValue intValue(const int intValue);
    static const CCLuaValue floatValue(const float floatValue);
    static const CCLuaValue stringValue(const char* stringValue);
    static const CCLuaValue stringValue(const std::string& stringValue);
    static const CCLuaValue dictValue(const CCLuaValueDict& dictValue);
    static const CCLuaValue arrayValue(const CCLuaValueArray& arrayValue);
    static const CCLuaValue ccobjectValue(CCObject* ccobjectValue, const char* objectTypename);
    static const CCLuaValue ccobjectValue(CCObject* ccobjectValue, const std::string& objectTypename);

    CCLuaValue() : m_type(CCLuaValueTypeInt), m_ccobjectType(nullptr) { m_field.ccobjectValue = nullptr; }
    CCLuaValue(const CCLuaValue& rhs);
    CCLuaValue& operator=(const CCLuaValue& rhs);
    ~CCLuaValue();

    CCLuaValueType getType() const { return m_type; }
    // Valid only for an object value; for the other types the pointer is null and must not be
    // dereferenced.
    const std::string& getCCObjectTypename() const { return *m_ccobjectType; }

    // These getters neither check the tag nor convert, so call getType() first. Those returning
    // references stay valid only until the value is assigned to or destroyed.
    int intValue() const { return m_field.intValue; }
    float floatValue() const { return m_field.floatValue; }
    bool booleanValue() const { return m_field.booleanValue; }
    const std::string& stringValue() const { return *m_field.stringValue; }
    const CCLuaValueDict& dictValue() const { return *m_field.dictValue; }
    const CCLuaValueArray& arrayValue() const { return *m_field.arrayValue; }
    CCObject* ccobjectValue() const { return m_field.ccobjectValue; }

private:
    CCLuaValueField m_field;
    CCLuaValueType m_type;
    std::string* m_ccobjectType;

    void copy(const CCLuaValue& rhs);
    void release();
};

NS_CC_END

#endif
