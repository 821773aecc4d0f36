/*
 * Declares the ordered object container and the two macros that walk it. The macros and some other
 * classes reach straight into the public data member, while ordinary callers go through the
 * methods, which keep count, capacity and references in step. Objects are made with the static
 * create methods or with new followed by an init method.
 */
#ifndef LANTERN_COCOA_CCARRAY_H
#define LANTERN_COCOA_CCARRAY_H

#include "support/data_support/ccCArray.h"

// Iterates a CCArray; the body must not add or remove entries.
#define CCARRAY_FOREACH(__array__, __object__)                                                  \
    if ((__array__) && (__array__)->data->num > 0)                                              \
        for (::lantern::CCObject** __arr__ = (__array__)->data->arr,                            \
                                ** __end__ = (__array__)->data->arr + (__array__)->data->num - 1; \
             __arr__ <= __end__ && (((__object__) = *__arr__) != nullptr || true); __arr__++)

// Both end pointers are read from the storage once, so a change to the array would leave them
// stale. The "|| true" keeps a null entry from ending the loop. The leading if has no else, so an
// else written after the loop body would bind to it.
#define CCARRAY_FOREACH_REVERSE(__array__, __object__)                                          \
    if ((__array__) && (__array__)->data->num > 0)                                              \
        for (::lantern::CCObject** __arr__ = (__array__)->data->arr + (__array__)->data->num - 1, \
                                ** __end__ = (__array__)->data->arr;                            \
             __arr__ >= __end__ && (((__object__) = *__arr__) != nullptr || true); __arr__--)

NS_CC_BEGIN

/** Ordered container of retained objects. */
class CCArray : public CCObject
{
public:
    ~CCArray();

    static CCArray* create();
    /** Objects up to the first null; null when the first argument is null. */
    static CCArray* create(CCObject* pObject, ...);
    static CCArray* createWithObject(CCObject* pObject);
    static CCArray* createWithCapacity(unsigned int capacity);
    /** A deep copy of the other array, autoreleased. */
    static CCArray* createWithArray(CCArray* otherArray);
    /** An array read from a property-list file, autoreleased; null on failure. */
    static CCArray* createWithContentsOfFile(const char* pFileName);
    /** The same, owned by the caller. */
    static CCArray* createWithContentsOfFileThreadSafe(const char* pFileName);

    // Each init method discards the current storage and starts again, so it also empties an array
    // already in use.
    bool init();
    bool initWithObject(CCObject* pObject);
    bool initWithObjects(CCObject* pObject, ...);
    bool initWithCapacity(unsigned int capacity);
    bool initWithArray(CCArray* otherArray);

    unsigned int count() const;
    unsigned int capacity() const;
    // Gives kCCIndexNotFound when the object is absent.
    unsigned int indexOfObject(CCObject* object) const;
    // Out of range gives null after the assertion, and lastObject() and randomObject() give null
    // on an empty array.
    CCObject* objectAtIndex(unsigned int index);
    CCObject* lastObject();
    CCObject* randomObject();
    bool containsObject(CCObject* object) const;
    bool isEqualToArray(CCArray* pOtherArray);

    void addObject(CCObject* object);
    void addObjectsFromArray(CCArray* otherArray);
    void insertObject(CCObject* object, unsigned int index);

    // With bReleaseObj false the entry goes but its reference is not released; the autorelease
    // pool uses this for objects being destroyed.
    void removeLastObject(bool bReleaseObj = true);
    void removeObject(CCObject* object, bool bReleaseObj = true);
    void removeObjectAtIndex(unsigned int index, bool bReleaseObj = true);
    void removeObjectsInArray(CCArray* otherArray);
    void removeAllObjects();
    void fastRemoveObject(CCObject* object);
    void fastRemoveObjectAtIndex(unsigned int index);

    void exchangeObject(CCObject* object1, CCObject* object2);
    void exchangeObjectAtIndex(unsigned int index1, unsigned int index2);
    void replaceObjectAtIndex(unsigned int uIndex, CCObject* pObject, bool bReleaseObject = true);
    void reverseObjects();
    void reduceMemoryFootprint();

    virtual CCObject* copyWithZone(CCZone* pZone);
    virtual void acceptVisitor(CCDataVisitor& visitor);

    // Set by the constructors and not null afterwards. The autorelease pool exchanges this pointer
    // during a drain, so do not keep a copy of it across one.
    ccArray* data;

    CCArray();
    explicit CCArray(unsigned int capacity);
};

NS_CC_END

#endif
