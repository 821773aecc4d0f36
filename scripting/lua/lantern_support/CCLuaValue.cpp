/*
 * Implements the ownership rules of a tagged value whose payload sits in a union. The factories
 * start from an empty value, set the tag and then allocate or retain the payload. Copying,
 * assignment and destruction all go through copy() and release(), which switch on the tag to know
 * what is owned. Tag and payload must therefore always change together.
 */
#include "scripting/lua/lantern_support/CCLuaValue.h"

#include "cocoa/CCObject.h"

NS_CC_BEGIN

const CCLuaValue CCLuaValue::intValue(const int intValue)
{
    CCLuaValue value;
    value.m_type = CCLuaValueTypeInt;
    value.m_field.intValue = intValue;
    return value;
}

const CCLuaValue CCLuaValue::floatValue(const float floatValue)
{
    CCLuaValue value;
    value.m_type = CCLuaValueTypeFloat;
    value.m_field.floatValue = floatValue;
    return value;
}

const CCLuaValue CCLuaValue::stringValue(const char* stringValue)
{
    CCLuaValue value;
    value.m_type = CCLuaValueTypeString;
    // A null pointer is stored as an empty string, because building a std::string from null is
    // undefined.
    value.m_field.stringValue = new std::string(stringValue ? stringValue : "");
    return value;
}

const CCLuaValue CCLuaValue::stringValue(const std::string& stringValue)
{
    CCLuaValue value;
    value.m_type = CCLuaValueTypeString;
    value.m_field.stringValue = new std::string(stringValue);
    return value;
}

const CCLuaValue CCLuaValue::dictValue(const CCLuaValueDict& dictValue)
{
    CCLuaValue value;
    value.m_type = CCLuaValueTypeDict;
    value.m_field.dictValue = new CCLuaValueDict(dictValue);
    return value;
}

const CCLuaValue CCLuaValue::arrayValue(const CCLuaValueArray& arrayValue)
{
    CCLuaValue value;
    value.m_type = CCLuaValueTypeArray;
    value.m_field.arrayValue = new CCLuaValueArray(arrayValue);
    return value;
}

// The object is dereferenced and the type name is copied, so neither may be null. The retain here
// is balanced by release() when the value is destroyed or overwritten.
const CCLuaValue CCLuaValue::ccobjectValue(CCObject* ccobjectValue, const char* objectTypename)
{
    CCLuaValue value;
    value.m_type = CCLuaValueTypeCCObject;
    value.m_field.ccobjectValue = ccobjectValue;
    ccobjectValue->retain();
    value.m_ccobjectType = new std::string(objectTypename);
    return value;
}

const CCLuaValue CCLuaValue::ccobjectValue(CCObject* ccobjectValue, const std::string& objectTypename)
{
    return CCLuaValue::ccobjectValue(ccobjectValue, objectTypename.c_str());
}

// The type name starts as null because copy() sets it for objects only.
CCLuaValue::CCLuaValue(const CCLuaValue& rhs) : m_type(CCLuaValueTypeInt), m_ccobjectType(nullptr)
{
    copy(rhs);
}

CCLuaValue& CCLuaValue::operator=(const CCLuaValue& rhs)
{
    // Without this test, assigning a value to itself would free the payload before copying it.
    if (this != &rhs)
    {
        release();
        copy(rhs);
    }
    return *this;
}

CCLuaValue::~CCLuaValue()
{
    release();
}

// Frees the payload according to the tag, then returns to the integer tag with a null pointer, so
// a second call finds nothing to free.
void CCLuaValue::release()
{
    switch (m_type)
    {
    case CCLuaValueTypeString:
        delete m_field.stringValue;
        break;
    case CCLuaValueTypeDict:
        delete m_field.dictValue;
        break;
    case CCLuaValueTypeArray:
        delete m_field.arrayValue;
        break;
    case CCLuaValueTypeCCObject:
        m_field.ccobjectValue->release();
        delete m_ccobjectType;
        m_ccobjectType = nullptr;
        break;
    default:
        break;
    }
    m_type = CCLuaValueTypeInt;
    m_field.ccobjectValue = nullptr;
}

// Expects a target that owns nothing, since it overwrites the payload without freeing it. Text and
// containers are cloned, while an object is shared through one more retain. Copying a dictionary
// that holds an array of two strings copies the map, the list and both strings, as each element
// runs the copy constructor.
void CCLuaValue::copy(const CCLuaValue& rhs)
{
    // Copies the raw union first, which is enough for plain numbers; for owned text and containers
    // the switch replaces the shared pointer with a clone.
    m_field = rhs.m_field;
    m_type = rhs.m_type;
    switch (m_type)
    {
    case CCLuaValueTypeString:
        m_field.stringValue = new std::string(*rhs.m_field.stringValue);
        break;
    case CCLuaValueTypeDict:
        m_field.dictValue = new CCLuaValueDict(*rhs.m_field.dictValue);
        break;
    case CCLuaValueTypeArray:
        m_field.arrayValue = new CCLuaValueArray(*rhs.m_field.arrayValue);
        break;
    case CCLuaValueTypeCCObject:
        m_field.ccobjectValue->retain();
        m_ccobjectType = new std::string(*rhs.m_ccobjectType);
        break;
    default:
        break;
    }
}

NS_CC_END
