#ifndef LANTERN_COCOA_CCDICTELEMENT_H
#define LANTERN_COCOA_CCDICTELEMENT_H

#include <cstdint>
#include <uthash.h>

#include "cocoa/CCObject.h"

NS_CC_BEGIN

class CCDictionary;

/** One entry of a CCDictionary: a string or an integer key and its value (not owned).
 *  String keys are kept whole, whatever their length. */
class CCDictElement
{
public:
    /** The key must be non-null and non-empty ("Invalid key value."). */
    CCDictElement(const char* pszKey, CCObject* pObject);
    CCDictElement(intptr_t iKey, CCObject* pObject);
    ~CCDictElement();

    const char* getStrKey() const;
    intptr_t getIntKey() const;
    CCObject* getObject() const { return value; }

private:
    // Empty for an integer element; a non-empty key marks a string element.
    char* m_szKey;
    size_t m_uKeyLength;
    intptr_t intKey;
    CCObject* value;  // owning

public:
    UT_hash_handle hh;

    friend class CCDictionary;
};

NS_CC_END

#endif
