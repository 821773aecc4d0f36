#ifndef LANTERN_COCOA_CCDICTIONARY_H
#define LANTERN_COCOA_CCDICTIONARY_H

#include <string>

#include "cocoa/CCArray.h"
#include "cocoa/CCDictElement.h"
#include "cocoa/CCString.h"

NS_CC_BEGIN

// Walks the elements of a dictionary in insertion order; the body may remove the current element.
#define CCDICT_FOREACH(__dict__, __el__)                                                         \
    for (::lantern::CCDictElement* __tmp__##__el__ =                                              \
             ((__dict__) ? ((__el__) = (__dict__)->elementTable) : ((__el__) = nullptr),          \
              (__el__) ? static_cast<::lantern::CCDictElement*>((__el__)->hh.next) : nullptr);    \
         (__el__) != nullptr;                                                                     \
         (__el__) = __tmp__##__el__,                                                              \
        __tmp__##__el__ = (__el__) ? static_cast<::lantern::CCDictElement*>((__el__)->hh.next) : nullptr)

/** The key kind of a dictionary. */
enum CCDictKeyType
{
    kCCDictUntyped = 0,
    kCCDictStr = 1,
    kCCDictInt = 2
};

/** Keyed container of retained objects: string or integer keys, never both, walked in
 *  insertion order. The first key stored fixes the kind for the dictionary's life. */
class CCDictionary : public CCObject
{
public:
    CCDictionary();
    ~CCDictionary();

    unsigned int count();
    /** One key object per element (CCString or CCInteger); null when empty. */
    CCArray* allKeys();
    /** The keys whose value is this very object; null when the dictionary is empty. */
    CCArray* allKeysForObject(CCObject* object);

    CCObject* objectForKey(const std::string& key);
    CCObject* objectForKey(intptr_t key);
    /** The value when it is a CCString, otherwise a new empty string. */
    const CCString* valueForKey(const std::string& key);
    const CCString* valueForKey(intptr_t key);

    void setObject(CCObject* pObject, const std::string& key);
    void setObject(CCObject* pObject, intptr_t key);

    /** Adds a new element without looking for an existing one: the key must be new. */
    void setObjectUnSafe(CCObject* pObject, const std::string& key);
    void setObjectUnSafe(CCObject* pObject, const intptr_t key);

    void removeObjectForKey(const std::string& key);
    void removeObjectForKey(intptr_t key);
    void removeObjectsForKeys(CCArray* pKeyArray);
    void removeObjectForElememt(CCDictElement* pElement);
    void removeAllObjects();

    /** A deep copy, owned by the caller. */
    virtual CCObject* copyWithZone(CCZone* pZone);
    CCObject* randomObject();

    static CCDictionary* create();
    /** A deep copy of srcDict, autoreleased. */
    static CCDictionary* createWithDictionary(CCDictionary* srcDict);
    /** A dictionary read from a property-list file, autoreleased; null on failure. */
    static CCDictionary* createWithContentsOfFile(const char* pFileName);
    /** The same, owned by the caller. */
    static CCDictionary* createWithContentsOfFileThreadSafe(const char* pFileName);
    /** Writes the dictionary as a property-list file; true on success. */
    bool writeToFile(const char* fullPath);

    virtual void acceptVisitor(CCDataVisitor& visitor);

private:
    // New keys are appended; a different value replaces the found element.
    template <typename Key>
    void storeObject(CCObject* pObject, CCDictElement* pFound, const Key& key);
    CCArray* keysOf(CCObject* object, bool all);

public:
    CCDictElement* elementTable;  // owning
    CCDictKeyType m_eDictType;
};

NS_CC_END

#endif
