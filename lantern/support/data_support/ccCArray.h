/*
 * Declares two C-style growable arrays, one of counted CCObject pointers and one of bare pointers,
 * and the free functions that work on them. A caller makes an array with the New function, passes
 * it to the others and ends it with the matching Free. Searches answer kCCIndexNotFound when
 * nothing matches.
 */
#ifndef LANTERN_SUPPORT_DATA_SUPPORT_CCCARRAY_H
#define LANTERN_SUPPORT_DATA_SUPPORT_CCCARRAY_H

#include <climits>

#include "cocoa/CCObject.h"

NS_CC_BEGIN

static const unsigned int kCCIndexNotFound = UINT_MAX;

/** Growable array of retained objects; used directly on hot paths. */
typedef struct _ccArray
{
    // num entries are in use out of max allocated; slots from num on hold nothing to rely on.
    unsigned int num, max;
    // May move whenever the capacity changes, so a pointer into it must not be kept across such a
    // call.
    CCObject** arr;
} ccArray;

// Iterates the held objects; the loop body must not change the array.
#define CCARRAY_FOREACH_OBJECTS(__array__, __object__)                                         \
    if ((__array__) && (__array__)->num > 0)                                                   \
        for (CCObject** __arr__ = (__array__)->arr,                                            \
                      ** __end__ = (__array__)->arr + (__array__)->num;                        \
             __arr__ < __end__ && (((__object__) = *__arr__) != nullptr || true); __arr__++)

ccArray* ccArrayNew(unsigned int capacity);
void ccArrayFree(ccArray*& arr);
void ccArrayDoubleCapacity(ccArray* arr);
// Makes room for extra entries beyond num, not for a total of extra.
void ccArrayEnsureExtraCapacity(ccArray* arr, unsigned int extra);
void ccArrayShrink(ccArray* arr);
unsigned int ccArrayGetIndexOfObject(ccArray* arr, CCObject* object);
bool ccArrayContainsObject(ccArray* arr, CCObject* object);
void ccArrayAppendObject(ccArray* arr, CCObject* object);
void ccArrayAppendObjectWithResize(ccArray* arr, CCObject* object);
void ccArrayAppendArray(ccArray* arr, ccArray* plusArr);
void ccArrayAppendArrayWithResize(ccArray* arr, ccArray* plusArr);
void ccArrayInsertObjectAtIndex(ccArray* arr, CCObject* object, unsigned int index);
void ccArraySwapObjectsAtIndexes(ccArray* arr, unsigned int index1, unsigned int index2);
void ccArrayRemoveAllObjects(ccArray* arr);
// With bReleaseObj false the array's reference passes to the caller, who then has to release it.
void ccArrayRemoveObjectAtIndex(ccArray* arr, unsigned int index, bool bReleaseObj = true);
// Takes constant time, at the price of the order of the entries.
void ccArrayFastRemoveObjectAtIndex(ccArray* arr, unsigned int index);
void ccArrayFastRemoveObject(ccArray* arr, CCObject* object);
void ccArrayRemoveObject(ccArray* arr, CCObject* object, bool bReleaseObj = true);
void ccArrayRemoveArray(ccArray* arr, ccArray* minusArr);
void ccArrayFullRemoveArray(ccArray* arr, ccArray* minusArr);

/** Growable array of plain pointer-sized values (never retained). */
typedef struct _ccCArray
{
    unsigned int num, max;
    // The block belongs to the array; whatever the values point to stays the caller's to free.
    void** arr;
} ccCArray;

ccCArray* ccCArrayNew(unsigned int capacity);
void ccCArrayFree(ccCArray* arr);
void ccCArrayDoubleCapacity(ccCArray* arr);
void ccCArrayEnsureExtraCapacity(ccCArray* arr, unsigned int extra);
unsigned int ccCArrayGetIndexOfValue(ccCArray* arr, void* value);
bool ccCArrayContainsValue(ccCArray* arr, void* value);
void ccCArrayInsertValueAtIndex(ccCArray* arr, void* value, unsigned int index);
void ccCArrayAppendValue(ccCArray* arr, void* value);
void ccCArrayAppendValueWithResize(ccCArray* arr, void* value);
void ccCArrayRemoveAllValues(ccCArray* arr);
void ccCArrayRemoveValueAtIndex(ccCArray* arr, unsigned int index);
void ccCArrayFastRemoveValueAtIndex(ccCArray* arr, unsigned int index);
void ccCArrayRemoveValue(ccCArray* arr, void* value);

NS_CC_END

#endif
