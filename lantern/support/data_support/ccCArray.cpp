/*
 * Implements two growable arrays: ccArray, which retains the objects it takes in, and ccCArray,
 * which holds bare pointers. Both track num entries in use out of max allocated and grow by
 * doubling. The plain append functions need a free entry, while the WithResize variants try to
 * make room first. A failed growth leaves the array as it was, and the append's own check then
 * refuses the entry. Object removals correct num before they release, because a release can run
 * code that reaches the same array.
 */
#include "support/data_support/ccCArray.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

NS_CC_BEGIN

namespace {

// The largest capacity a new array reserves: a larger request is logged and reserves this many
// entries (the array still grows by doubling as entries are added).
const unsigned int kMaxInitialCapacity = 1u << 20;

unsigned int initialCapacity(unsigned int capacity)
{
    if (capacity == 0)
    {
        // One rather than zero, since doubling a capacity of 0 gives 0 and the array could not
        // grow.
        return 1;
    }
    if (capacity > kMaxInitialCapacity)
    {
        CCLog("lantern: ccArray: capacity %u is above the limit of %u; reserving %u", capacity,
              kMaxInitialCapacity, kMaxInitialCapacity);
        return kMaxInitialCapacity;
    }
    return capacity;
}

// Doubling stops where the byte count would no longer fit.
bool canDouble(unsigned int max, size_t entryBytes)
{
    // The first test keeps max * 2 within unsigned int, the second keeps its bytes within size_t.
    // With a 32-bit size_t and 4-byte entries, max 0x20000000 is refused, as 0x40000000 is above
    // 0x3FFFFFFF.
    return max <= UINT_MAX / 2 && static_cast<size_t>(max) * 2 <= SIZE_MAX / entryBytes;
}

// Releases a list of objects once nothing walks an array any more: a release may end the array
// being walked (its element held the array's last reference) or the other one.
void releaseAll(std::vector<CCObject*>& removed)
{
    for (CCObject* object : removed)
    {
        object->release();
    }
}

}  // namespace

ccArray* ccArrayNew(unsigned int capacity)
{
    capacity = initialCapacity(capacity);
    ccArray* arr = static_cast<ccArray*>(malloc(sizeof(ccArray)));
    arr->num = 0;
    arr->arr = static_cast<CCObject**>(calloc(capacity, sizeof(CCObject*)));
    if (!arr->arr)
    {
        CCLog("lantern: ccArray: not enough memory for %u entries; reserving 1", capacity);
        // Lowered before it is stored in max, which has to match the block really allocated.
        capacity = 1;
        arr->arr = static_cast<CCObject**>(calloc(capacity, sizeof(CCObject*)));
    }
    arr->max = capacity;
    return arr;
}

void ccArrayFree(ccArray*& arr)
{
    if (!arr)
    {
        return;
    }
    ccArrayRemoveAllObjects(arr);
    free(arr->arr);
    free(arr);
    // Clears the caller's own pointer, so a second call through the same variable returns at once.
    arr = nullptr;
}

void ccArrayDoubleCapacity(ccArray* arr)
{
    CCAssertOrReturn(canDouble(arr->max, sizeof(CCObject*)), "ccArrayDoubleCapacity failed. Not enough memory");
    unsigned int newMax = arr->max * 2;
    // The result goes to a separate pointer because a failed realloc returns null and leaves the
    // old block in place; arr and max change only after success.
    CCObject** newArr = static_cast<CCObject**>(realloc(arr->arr, static_cast<size_t>(newMax) * sizeof(CCObject*)));
    CCAssertOrReturn(newArr != nullptr, "ccArrayDoubleCapacity failed. Not enough memory");
    arr->max = newMax;
    arr->arr = newArr;
}

void ccArrayEnsureExtraCapacity(ccArray* arr, unsigned int extra)
{
    // Doubles until the entries fit: num 5, max 8 and extra 12 need 17, so max goes to 16 and then
    // 32.
    while (arr->max < arr->num + extra)
    {
        unsigned int before = arr->max;
        ccArrayDoubleCapacity(arr);
        // Doubling returns nothing, so an unchanged max is the sign of failure; without this test
        // the loop would not end.
        if (arr->max == before)
        {
            return;  // could not grow; the failure was reported
        }
    }
}

void ccArrayShrink(ccArray* arr)
{
    // Three entries in a capacity of 8 shrink it to 3. An empty array shrinks to 1, and one
    // already at 1 is left alone.
    if (arr->max > arr->num && !(arr->num == 0 && arr->max == 1))
    {
        unsigned int newSize = arr->num != 0 ? arr->num : 1;
        CCObject** newArr = static_cast<CCObject**>(realloc(arr->arr, newSize * sizeof(CCObject*)));
        CCAssertOrReturn(newArr != nullptr, "could not reallocate the memory");
        arr->max = newSize;
        arr->arr = newArr;
    }
}

// Compares pointers, not contents, and gives the first match when an object is held more than
// once.
unsigned int ccArrayGetIndexOfObject(ccArray* arr, CCObject* object)
{
    for (unsigned int i = 0; i < arr->num; i++)
    {
        if (arr->arr[i] == object)
        {
            return i;
        }
    }
    return kCCIndexNotFound;
}

bool ccArrayContainsObject(ccArray* arr, CCObject* object)
{
    return ccArrayGetIndexOfObject(arr, object) != kCCIndexNotFound;
}

void ccArrayAppendObject(ccArray* arr, CCObject* object)
{
    CCAssertOrReturn(object != nullptr, "Invalid parameter!");
    CCAssertOrReturn(arr->num < arr->max, "ccArrayAppendObject: no room");
    // One reference per entry: an object appended twice is retained twice.
    object->retain();
    arr->arr[arr->num] = object;
    arr->num++;
}

void ccArrayAppendObjectWithResize(ccArray* arr, CCObject* object)
{
    ccArrayEnsureExtraCapacity(arr, 1);
    ccArrayAppendObject(arr, object);
}

void ccArrayAppendArray(ccArray* arr, ccArray* plusArr)
{
    // Taken up front so that an array appended to itself ends with its contents twice.
    unsigned int count = plusArr->num;
    // Room for the entries must be there already; those that do not fit are refused one by one.
    for (unsigned int i = 0; i < count; i++)
    {
        ccArrayAppendObject(arr, plusArr->arr[i]);
    }
}

void ccArrayAppendArrayWithResize(ccArray* arr, ccArray* plusArr)
{
    // Storage can move only here, before the copying starts, which matters when both arguments are
    // the same array.
    ccArrayEnsureExtraCapacity(arr, plusArr->num);
    ccArrayAppendArray(arr, plusArr);
}

void ccArrayInsertObjectAtIndex(ccArray* arr, CCObject* object, unsigned int index)
{
    // An index equal to num is valid and inserts at the end.
    CCAssertOrReturn(index <= arr->num, "Invalid index. Out of bounds");
    CCAssertOrReturn(object != nullptr, "Invalid parameter!");
    ccArrayEnsureExtraCapacity(arr, 1);
    // Growth may have failed, and the shift below would then write past the block.
    CCAssertOrReturn(arr->num < arr->max, "ccArrayInsertObjectAtIndex: no room");
    unsigned int remaining = arr->num - index;
    if (remaining > 0)
    {
        // The ranges overlap, hence memmove: inserting at 1 among 4 entries moves three of them
        // from slot 1 to slot 2.
        memmove(&arr->arr[index + 1], &arr->arr[index], sizeof(CCObject*) * remaining);
    }
    object->retain();
    arr->arr[index] = object;
    arr->num++;
}

void ccArraySwapObjectsAtIndexes(ccArray* arr, unsigned int index1, unsigned int index2)
{
    CCAssertOrReturn(index1 < arr->num, "(1) Invalid index. Out of bounds");
    CCAssertOrReturn(index2 < arr->num, "(2) Invalid index. Out of bounds");
    // No retain or release is needed, as both objects stay in the array.
    CCObject* object1 = arr->arr[index1];
    arr->arr[index1] = arr->arr[index2];
    arr->arr[index2] = object1;
}

void ccArrayRemoveAllObjects(ccArray* arr)
{
    // Works from the end, so no entry has to be shifted and the last object is released first.
    while (arr->num > 0)
    {
        arr->num--;
        arr->arr[arr->num]->release();
    }
}

void ccArrayRemoveObjectAtIndex(ccArray* arr, unsigned int index, bool bReleaseObj)
{
    CCAssertOrReturn(arr && arr->num > 0 && index < arr->num, "Invalid index. Out of bounds");
    CCObject* object = arr->arr[index];
    arr->num--;
    unsigned int remaining = arr->num - index;
    if (remaining > 0)
    {
        // Closes the gap: removing index 1 of 5 entries moves the three behind it down by one.
        memmove(&arr->arr[index], &arr->arr[index + 1], remaining * sizeof(CCObject*));
    }
    if (bReleaseObj)
    {
        object->release();
    }
}

void ccArrayFastRemoveObjectAtIndex(ccArray* arr, unsigned int index)
{
    CCAssertOrReturn(index < arr->num, "Invalid index. Out of bounds");
    CCObject* object = arr->arr[index];
    // The last entry fills the gap, so the order is not kept: removing index 1 from A B C D gives
    // A D C.
    unsigned int last = --arr->num;
    arr->arr[index] = arr->arr[last];
    object->release();
}

void ccArrayFastRemoveObject(ccArray* arr, CCObject* object)
{
    unsigned int index = ccArrayGetIndexOfObject(arr, object);
    if (index != kCCIndexNotFound)
    {
        ccArrayFastRemoveObjectAtIndex(arr, index);
    }
}

// Removes the first occurrence only; an object that is not held is ignored.
void ccArrayRemoveObject(ccArray* arr, CCObject* object, bool bReleaseObj)
{
    unsigned int index = ccArrayGetIndexOfObject(arr, object);
    if (index != kCCIndexNotFound)
    {
        ccArrayRemoveObjectAtIndex(arr, index, bReleaseObj);
    }
}

void ccArrayRemoveArray(ccArray* arr, ccArray* minusArr)
{
    // The entries are read before any removal, so an array may remove its own objects.
    std::vector<CCObject*> minus(minusArr->arr, minusArr->arr + minusArr->num);
    std::vector<CCObject*> removed;
    // Each entry of minusArr takes out one occurrence: A A B minus A leaves A B, where
    // ccArrayFullRemoveArray would leave B.
    for (CCObject* object : minus)
    {
        unsigned int index = ccArrayGetIndexOfObject(arr, object);
        if (index != kCCIndexNotFound)
        {
            // Not released here: the array's reference passes to the removed list, and releaseAll
            // gives it up after the last search.
            ccArrayRemoveObjectAtIndex(arr, index, false);
            removed.push_back(object);
        }
    }
    releaseAll(removed);
}

void ccArrayFullRemoveArray(ccArray* arr, ccArray* minusArr)
{
    // Copied first, as minusArr may be arr itself, whose slots are overwritten below.
    std::vector<CCObject*> minus(minusArr->arr, minusArr->arr + minusArr->num);
    std::vector<CCObject*> removed;
    unsigned int kept = 0;
    for (unsigned int i = 0; i < arr->num; i++)
    {
        CCObject* object = arr->arr[i];
        if (std::find(minus.begin(), minus.end(), object) != minus.end())
        {
            removed.push_back(object);
        }
        else
        {
            // Compacts in a single pass that keeps the order. The write position kept is never
            // ahead of i, so no unread entry is lost: A B A C minus A gives B C.
            arr->arr[kept++] = object;
        }
    }
    arr->num = kept;
    releaseAll(removed);
}

ccCArray* ccCArrayNew(unsigned int capacity)
{
    capacity = initialCapacity(capacity);
    ccCArray* arr = static_cast<ccCArray*>(malloc(sizeof(ccCArray)));
    arr->num = 0;
    // Left unset, unlike the zeroed storage of ccArrayNew; entries from num on must not be read.
    arr->arr = static_cast<void**>(malloc(static_cast<size_t>(capacity) * sizeof(void*)));
    if (!arr->arr)
    {
        CCLog("lantern: ccArray: not enough memory for %u entries; reserving 1", capacity);
        capacity = 1;
        arr->arr = static_cast<void**>(malloc(sizeof(void*)));
    }
    arr->max = capacity;
    return arr;
}

// Takes the pointer by value, so unlike ccArrayFree it leaves the caller's variable set, and that
// must not be used again.
void ccCArrayFree(ccCArray* arr)
{
    if (!arr)
    {
        return;
    }
    ccCArrayRemoveAllValues(arr);
    free(arr->arr);
    free(arr);
}

void ccCArrayDoubleCapacity(ccCArray* arr)
{
    CCAssertOrReturn(canDouble(arr->max, sizeof(void*)), "ccArrayDoubleCapacity failed. Not enough memory");
    unsigned int newMax = arr->max * 2;
    void** newArr = static_cast<void**>(realloc(arr->arr, static_cast<size_t>(newMax) * sizeof(void*)));
    CCAssertOrReturn(newArr != nullptr, "ccArrayDoubleCapacity failed. Not enough memory");
    arr->max = newMax;
    arr->arr = newArr;
}

void ccCArrayEnsureExtraCapacity(ccCArray* arr, unsigned int extra)
{
    while (arr->max < arr->num + extra)
    {
        unsigned int before = arr->max;
        ccCArrayDoubleCapacity(arr);
        // As for ccArray, an unchanged max means that the growth failed.
        if (arr->max == before)
        {
            return;
        }
    }
}

unsigned int ccCArrayGetIndexOfValue(ccCArray* arr, void* value)
{
    for (unsigned int i = 0; i < arr->num; i++)
    {
        if (arr->arr[i] == value)
        {
            return i;
        }
    }
    return kCCIndexNotFound;
}

bool ccCArrayContainsValue(ccCArray* arr, void* value)
{
    return ccCArrayGetIndexOfValue(arr, value) != kCCIndexNotFound;
}

void ccCArrayInsertValueAtIndex(ccCArray* arr, void* value, unsigned int index)
{
    CCAssertOrReturn(index < arr->max, "ccCArrayInsertValueAtIndex: invalid index");
    CCAssertOrReturn(index <= arr->num, "ccCArrayInsertValueAtIndex: invalid index");
    // Doubles before the last free slot is taken: with num 3 and max 4 the capacity becomes 8
    // first. If that fails, the one free slot still takes this value.
    if (arr->num + 1 == arr->max)
    {
        ccCArrayDoubleCapacity(arr);
    }
    unsigned int remaining = arr->num - index;
    if (remaining > 0)
    {
        memmove(&arr->arr[index + 1], &arr->arr[index], sizeof(void*) * remaining);
    }
    arr->num++;
    arr->arr[index] = value;
}

void ccCArrayAppendValue(ccCArray* arr, void* value)
{
    CCAssertOrReturn(arr->num < arr->max, "ccCArrayAppendValue: no room");
    arr->arr[arr->num] = value;
    arr->num++;
    // One free entry always remains after an append.
    if (arr->num >= arr->max)
    {
        ccCArrayDoubleCapacity(arr);
    }
}

void ccCArrayAppendValueWithResize(ccCArray* arr, void* value)
{
    ccCArrayEnsureExtraCapacity(arr, 1);
    ccCArrayAppendValue(arr, value);
}

void ccCArrayRemoveAllValues(ccCArray* arr)
{
    // Nothing to release, as values are not retained; the capacity stays for reuse.
    arr->num = 0;
}

void ccCArrayRemoveValueAtIndex(ccCArray* arr, unsigned int index)
{
    // Ignored without a report. This also covers an empty array, where --num would wrap round.
    if (index >= arr->num)
    {
        return;
    }
    // Here last is the new count: with 4 entries and index 1 it is 3, and slots 2 and 3 move down
    // to 1 and 2.
    for (unsigned int last = --arr->num; index < last; index++)
    {
        arr->arr[index] = arr->arr[index + 1];
    }
}

void ccCArrayFastRemoveValueAtIndex(ccCArray* arr, unsigned int index)
{
    if (index >= arr->num)
    {
        return;
    }
    unsigned int last = --arr->num;
    arr->arr[index] = arr->arr[last];
}

// Only the first entry equal to value goes; later duplicates stay.
void ccCArrayRemoveValue(ccCArray* arr, void* value)
{
    unsigned int index = ccCArrayGetIndexOfValue(arr, value);
    if (index != kCCIndexNotFound)
    {
        ccCArrayRemoveValueAtIndex(arr, index);
    }
}

NS_CC_END
