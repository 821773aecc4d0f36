/*
 * Stores retained objects under string or integer keys in a uthash table, which gives hashed
 * lookup and a list in insertion order. The first key set through setObject fixes the key kind,
 * and lookups and removals by key check that kind before they search the table. An element in the
 * table stands for one reference to its value, so adding goes with a retain and removing with a
 * release. Deep copies descend into nested containers through copy(), bounded by a nesting guard.
 */
#include "cocoa/CCDictionary.h"
#include "cocoa/CCScopedRef.h"

#include <cstring>

#include "cocoa/CCDataVisitor.h"
#include "cocoa/ccCreateIfInit.h"
#include "cocoa/CCNestingGuard.h"
#include "cocoa/CCObjectHold.h"
#include "cocoa/CCReleaseQueue.h"
#include "cocoa/CCInteger.h"
#include "platform/CCFileUtils.h"

NS_CC_BEGIN

namespace {
// Keys count up to their first zero byte.
size_t keyLength(const std::string& key)
{
    // Elements are built from key.c_str(), so lookups have to stop at the same byte: a key of 'a',
    // 'b', 0, 'c' has length 2 here, not 4.
    return strlen(key.c_str());
}
}  // namespace

CCDictionary::CCDictionary() : elementTable(nullptr), m_eDictType(kCCDictUntyped) {}

CCDictionary::~CCDictionary()
{
    CCDictElement* pElement = nullptr;
    CCDictElement* tmp = nullptr;
    // HASH_ITER fetches the next element into tmp before the body runs, which is what allows the
    // current one to be deleted.
    HASH_ITER(hh, elementTable, pElement, tmp)
    {
        HASH_DEL(elementTable, pElement);
        // Read out first, because the element is gone by the time the value is released.
        CCObject* value = pElement->value;
        delete pElement;
        CCReleaseQueue::release(value);
    }
}

unsigned int CCDictionary::count()
{
    return HASH_COUNT(elementTable);
}

// With all set, object is ignored and each element gives a key. Otherwise values are compared by
// address, not with isEqual, and a non-empty dictionary without a match gives an empty array
// rather than null.
CCArray* CCDictionary::keysOf(CCObject* object, bool all)
{
    const unsigned int n = count();
    if (n == 0)
    {
        return nullptr;
    }
    CCArray* pArray = CCArray::createWithCapacity(all ? n : 1);
    CCDictElement* pElement = nullptr;
    CCDictElement* pNext = nullptr;
    HASH_ITER(hh, elementTable, pElement, pNext)
    {
        if (!all && pElement->value != object)
        {
            continue;
        }
        CCObject* pKey = nullptr;
        if (m_eDictType == kCCDictStr)
        {
            pKey = new CCString(pElement->m_szKey);
        }
        else
        {
            // CCInteger holds 32 bits: wider keys are reported by their low half.
            pKey = new CCInteger(static_cast<int>(static_cast<uint32_t>(pElement->intKey)));
        }
        pArray->addObject(pKey);
        // Gives up the reference that came with new, leaving the key to the array.
        pKey->release();
    }
    return pArray;
}

CCArray* CCDictionary::allKeys()
{
    return keysOf(nullptr, true);
}

CCArray* CCDictionary::allKeysForObject(CCObject* object)
{
    return keysOf(object, false);
}

CCObject* CCDictionary::objectForKey(const std::string& key)
{
    // Tested before the assertion, so a dictionary that has had no key yet answers null to either
    // kind of key.
    if (m_eDictType == kCCDictUntyped)
    {
        return nullptr;
    }
    CCAssertOrReturn(m_eDictType == kCCDictStr, "this dictionary does not use string as key.", nullptr);
    CCDictElement* pElement = nullptr;
    HASH_FIND(hh, elementTable, key.c_str(), keyLength(key), pElement);
    return pElement ? pElement->value : nullptr;
}

CCObject* CCDictionary::objectForKey(intptr_t key)
{
    if (m_eDictType == kCCDictUntyped)
    {
        return nullptr;
    }
    CCAssertOrReturn(m_eDictType == kCCDictInt, "this dictionary does not use integer as key.", nullptr);
    CCDictElement* pElement = nullptr;
    // Hashes the full width of intptr_t, as the insertion does; uthash finds an element only if
    // key bytes and length both agree.
    HASH_FIND(hh, elementTable, &key, sizeof(key), pElement);
    return pElement ? pElement->value : nullptr;
}

const CCString* CCDictionary::valueForKey(const std::string& key)
{
    // dynamic_cast passes null through, so a missing key and a value of another class end in the
    // same fallback.
    CCString* pStr = dynamic_cast<CCString*>(objectForKey(key));
    return pStr ? pStr : CCString::create("");
}

const CCString* CCDictionary::valueForKey(intptr_t key)
{
    CCString* pStr = dynamic_cast<CCString*>(objectForKey(key));
    return pStr ? pStr : CCString::create("");
}

// An unknown key is appended, the same object under its old key changes nothing, and a different
// object replaces the element. With keys a, b, c, giving a another value leaves the order b, c, a.
template <typename Key>
void CCDictionary::storeObject(CCObject* pObject, CCDictElement* pFound, const Key& key)
{
    if (!pFound)
    {
        setObjectUnSafe(pObject, key);
    }
    else if (pFound->value != pObject)
    {
        // The old value stays alive until the new one is stored; the key moves to the end.
        CCObject* pOld = pFound->value;
        // The old value may hold the last reference to pObject; without this extra one, removing
        // the element could destroy pObject before setObjectUnSafe retains it. The scoped
        // reference gives it back at the end of the block.
        pOld->retain();
        const CCScopedRef<CCObject> held(pOld);
        removeObjectForElememt(pFound);
        setObjectUnSafe(pObject, key);
    }
}

void CCDictionary::setObject(CCObject* pObject, const std::string& key)
{
    // Arguments are checked before the kind is set, so a refused call leaves an untyped dictionary
    // untyped.
    CCAssertOrReturn(keyLength(key) > 0 && pObject != nullptr, "Invalid Argument!");
    if (m_eDictType == kCCDictUntyped)
    {
        m_eDictType = kCCDictStr;
    }
    CCAssertOrReturn(m_eDictType == kCCDictStr, "this dictionary doesn't use string as key.");

    CCDictElement* pElement = nullptr;
    HASH_FIND(hh, elementTable, key.c_str(), keyLength(key), pElement);
    storeObject(pObject, pElement, key);
}

void CCDictionary::setObject(CCObject* pObject, intptr_t key)
{
    // Any integer is a valid key, zero and negative ones included; only the value is checked.
    CCAssertOrReturn(pObject != nullptr, "Invalid Argument!");
    if (m_eDictType == kCCDictUntyped)
    {
        m_eDictType = kCCDictInt;
    }
    CCAssertOrReturn(m_eDictType == kCCDictInt, "this dictionary doesn't use integer as key.");

    CCDictElement* pElement = nullptr;
    HASH_FIND(hh, elementTable, &key, sizeof(key), pElement);
    storeObject(pObject, pElement, key);
}

void CCDictionary::setObjectUnSafe(CCObject* pObject, const std::string& key)
{
    // This is the table's own reference, given back by removeObjectForElememt, removeAllObjects or
    // the destructor.
    pObject->retain();
    CCDictElement* pElement = new CCDictElement(key.c_str(), pObject);
    // uthash keeps the pointer and does not copy the key, so it must point at the element's own
    // string, which lives as long as the element, and not at the caller's.
    HASH_ADD_KEYPTR(hh, elementTable, pElement->m_szKey, pElement->m_uKeyLength, pElement);
}

void CCDictionary::setObjectUnSafe(CCObject* pObject, const intptr_t key)
{
    pObject->retain();
    CCDictElement* pElement = new CCDictElement(key, pObject);
    // The key is hashed in place inside the element, so intKey must not change while the element
    // is in the table.
    HASH_ADD(hh, elementTable, intKey, sizeof(pElement->intKey), pElement);
}

void CCDictionary::removeObjectForKey(const std::string& key)
{
    if (m_eDictType == kCCDictUntyped)
    {
        return;
    }
    CCAssertOrReturn(m_eDictType == kCCDictStr, "this dictionary doesn't use string as its key");
    CCAssertOrReturn(keyLength(key) > 0, "Invalid Argument!");
    CCDictElement* pElement = nullptr;
    HASH_FIND(hh, elementTable, key.c_str(), keyLength(key), pElement);
    // A key that was not found arrives as null and is ignored there.
    removeObjectForElememt(pElement);
}

void CCDictionary::removeObjectForKey(intptr_t key)
{
    if (m_eDictType == kCCDictUntyped)
    {
        return;
    }
    CCAssertOrReturn(m_eDictType == kCCDictInt, "this dictionary doesn't use integer as its key");
    CCDictElement* pElement = nullptr;
    HASH_FIND(hh, elementTable, &key, sizeof(key), pElement);
    removeObjectForElememt(pElement);
}

// Takes string keys only: entries of the array that are not CCString are skipped.
void CCDictionary::removeObjectsForKeys(CCArray* pKeyArray)
{
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(pKeyArray, pObj)
    {
        CCString* pStr = dynamic_cast<CCString*>(pObj);
        if (pStr)
        {
            removeObjectForKey(pStr->getCString());
        }
    }
}

void CCDictionary::removeObjectForElememt(CCDictElement* pElement)
{
    if (pElement)
    {
        // Unlinked before the release, since destroying the value may run code that looks into
        // this dictionary again.
        HASH_DEL(elementTable, pElement);
        pElement->value->release();
        delete pElement;
    }
}

// The key kind survives: a string dictionary that has been emptied still refuses integer keys.
void CCDictionary::removeAllObjects()
{
    // A value may hold the dictionary's last reference (containers that hold each other).
    CCObjectHold self(this);
    CCDictElement* pElement = nullptr;
    CCDictElement* tmp = nullptr;
    HASH_ITER(hh, elementTable, pElement, tmp)
    {
        HASH_DEL(elementTable, pElement);
        pElement->value->release();
        delete pElement;
    }
}

// Values are copied through their own copy(), so a nested dictionary comes back into this method.
// If d holds itself under "self", the inner call finds d already on the path and returns null, and
// the copy of d simply lacks "self".
CCObject* CCDictionary::copyWithZone(CCZone* pZone)
{
    CCAssertOrReturn(pZone == nullptr, "CCDictionary should not be inherited.", nullptr);
    CCNestingGuard guard("CCDictionary copy", this, count());
    if (!guard.entered())
    {
        return nullptr;
    }
    // Held until every element is copied: an element that cannot be copied raises.
    CCScopedRef<CCDictionary> pNewDict(new CCDictionary());
    CCDictElement* pElement = nullptr;
    CCDictElement* pNext = nullptr;
    HASH_ITER(hh, elementTable, pElement, pNext)
    {
        // Owns the reference returned by copy(); setObject takes another for the new dictionary,
        // and this one ends with the iteration.
        CCScopedRef<CCObject> pTmpObj(pElement->value->copy());
        if (!pTmpObj)
        {
            continue;
        }
        // The new dictionary gets its kind from the first setObject, so the copy of an empty one
        // is untyped and accepts either kind.
        if (m_eDictType == kCCDictInt)
        {
            pNewDict->setObject(pTmpObj.get(), pElement->intKey);
        }
        else
        {
            pNewDict->setObject(pTmpObj.get(), pElement->m_szKey);
        }
    }
    return pNewDict.handOver();
}

CCObject* CCDictionary::randomObject()
{
    if (m_eDictType == kCCDictUntyped)
    {
        return nullptr;
    }
    CCArray* pKeys = allKeys();
    // A dictionary that was emptied keeps its kind but has no keys, hence the null check.
    CCObject* key = pKeys ? pKeys->randomObject() : nullptr;
    if (!key)
    {
        return nullptr;
    }
    // The pick is by position: an integer key array holds only the low 32 bits of wider keys.
    unsigned int index = pKeys->indexOfObject(key);
    // allKeys walked this same list, so position k in the array is the k-th element: with keys 5,
    // 9, 7, picking 7 gives index 2 and two steps from the head.
    CCDictElement* pElement = elementTable;
    while (pElement && index-- > 0)
    {
        pElement = static_cast<CCDictElement*>(pElement->hh.next);
    }
    return pElement ? pElement->value : nullptr;
}

CCDictionary* CCDictionary::create()
{
    CCDictionary* pRet = new CCDictionary();
    pRet->autorelease();
    return pRet;
}

CCDictionary* CCDictionary::createWithDictionary(CCDictionary* srcDict)
{
    if (!srcDict)
    {
        return nullptr;
    }
    // copy() returns an owned object, or null if the nesting guard refused it; the pool takes over
    // that reference below.
    CCDictionary* pNewDict = static_cast<CCDictionary*>(srcDict->copy());
    if (pNewDict)
    {
        pNewDict->autorelease();
    }
    return pNewDict;
}

void CCDictionary::acceptVisitor(CCDataVisitor& visitor)
{
    visitor.visit(this);
}

CCDictionary* CCDictionary::createWithContentsOfFileThreadSafe(const char* pFileName)
{
    // No autorelease here, so the current pool is not involved and the caller must release the
    // result.
    return CCFileUtils::sharedFileUtils()->createCCDictionaryWithContentsOfFile(pFileName ? pFileName : "");
}

CCDictionary* CCDictionary::createWithContentsOfFile(const char* pFileName)
{
    CCDictionary* pRet = createWithContentsOfFileThreadSafe(pFileName);
    if (pRet)
    {
        pRet->autorelease();
    }
    return pRet;
}

bool CCDictionary::writeToFile(const char* fullPath)
{
    return CCFileUtils::sharedFileUtils()->writeToFile(this, fullPath ? fullPath : "");
}

NS_CC_END
