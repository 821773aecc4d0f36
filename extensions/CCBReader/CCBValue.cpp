/*
 * Boxes scalars, strings and colours as autoreleased objects. The create overload chosen by the
 * argument's type stores the value and tags its kind, and each getter checks that tag through
 * holds before it reads the shared 32-bit scalar.
 */
#include "extensions/CCBReader/CCBValue.h"

#include <cstring>

NS_CC_EXT_BEGIN

ccColor3BWapper* ccColor3BWapper::create(const ccColor3B& color)
{
    // Autoreleased, so a caller must retain the result to keep it past the pool.
    ccColor3BWapper* pRet = new ccColor3BWapper();
    pRet->m_color = color;
    pRet->autorelease();
    return pRet;
}

namespace {

CCBValue* boxed(CCBValue* pValue)
{
    pValue->autorelease();
    return pValue;
}

}  // namespace

CCBValue* CCBValue::create(int nValue)
{
    CCBValue* pRet = new CCBValue();
    std::memcpy(&pRet->m_nScalar, &nValue, sizeof nValue);
    pRet->m_nType = kIntValue;
    return boxed(pRet);
}

CCBValue* CCBValue::create(float fValue)
{
    CCBValue* pRet = new CCBValue();
    // Copies the bit pattern, not the number: 1.0f is stored as 0x3F800000. The kind tag keeps
    // getIntValue from returning those bits as an int.
    std::memcpy(&pRet->m_nScalar, &fValue, sizeof fValue);
    pRet->m_nType = kFloatValue;
    return boxed(pRet);
}

CCBValue* CCBValue::create(bool bValue)
{
    CCBValue* pRet = new CCBValue();
    pRet->m_nScalar = bValue ? 1 : 0;
    pRet->m_nType = kBoolValue;
    return boxed(pRet);
}

CCBValue* CCBValue::create(unsigned char byte)
{
    CCBValue* pRet = new CCBValue();
    // A byte of 200 comes back from getByteValue as 200, while getIntValue logs and gives 0, since
    // no kind is converted to another.
    pRet->m_nScalar = byte;
    pRet->m_nType = kUnsignedCharValue;
    return boxed(pRet);
}

CCBValue* CCBValue::create(const char* pStr)
{
    CCBValue* pRet = new CCBValue();
    // std::string cannot be built from null, so null becomes empty text.
    pRet->m_strValue = pStr ? pStr : "";
    pRet->m_nType = kTextValue;
    return boxed(pRet);
}

bool CCBValue::holds(int nType, const char* pKind) const
{
    if (m_nType == nType)
        return true;
    CCLog("CCBValue: asked for %s, holds kind %d", pKind, m_nType);
    return false;
}

int CCBValue::getIntValue()
{
    if (!holds(kIntValue, "an int"))
        return 0;
    int nValue;
    std::memcpy(&nValue, &m_nScalar, sizeof nValue);
    return nValue;
}

float CCBValue::getFloatValue()
{
    if (!holds(kFloatValue, "a float"))
        return 0.0f;
    float fValue;
    std::memcpy(&fValue, &m_nScalar, sizeof fValue);
    return fValue;
}

bool CCBValue::getBoolValue()
{
    if (!holds(kBoolValue, "a bool"))
        return false;
    return m_nScalar == 1;
}

unsigned char CCBValue::getByteValue()
{
    if (!holds(kUnsignedCharValue, "an unsigned char"))
        return 0;
    return static_cast<unsigned char>(m_nScalar);
}

NS_CC_EXT_END
