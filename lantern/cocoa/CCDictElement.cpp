/*
 * Stores one dictionary entry under either a string or an integer key. The constructor used
 * decides the kind, and the getters assert that the matching one is called.
 */
#include "cocoa/CCDictElement.h"

#include <cstring>

NS_CC_BEGIN

CCDictElement::CCDictElement(const char* pszKey, CCObject* pObject)
    : m_szKey(nullptr), m_uKeyLength(0), intKey(0), value(pObject)
{
    CCAssert(pszKey && strlen(pszKey) > 0, "Invalid key value.");
    if (pszKey)
    {
        m_uKeyLength = strlen(pszKey);
    }
    // The element owns its copy of the key, so the caller's string need not outlive it.
    m_szKey = new char[m_uKeyLength + 1];
    if (m_uKeyLength > 0)
    {
        memcpy(m_szKey, pszKey, m_uKeyLength);
    }
    m_szKey[m_uKeyLength] = '\0';
    memset(&hh, 0, sizeof(hh));
}

CCDictElement::CCDictElement(intptr_t iKey, CCObject* pObject)
    : m_szKey(new char[1]), m_uKeyLength(0), intKey(iKey), value(pObject)
{
    // An empty string key marks an integer entry, which is what both getters test.
    m_szKey[0] = '\0';
    memset(&hh, 0, sizeof(hh));
}

CCDictElement::~CCDictElement()
{
    delete[] m_szKey;
}

const char* CCDictElement::getStrKey() const
{
    CCAssert(m_szKey[0] != '\0', "Should not call this function for integer dictionary");
    return m_szKey;
}

intptr_t CCDictElement::getIntKey() const
{
    CCAssert(m_szKey[0] == '\0', "Should not call this function for string dictionary");
    return intKey;
}

NS_CC_END
