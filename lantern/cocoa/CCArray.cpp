/*
 * Implements a retained object array as a thin layer over the ccArray functions, which work on the
 * storage in data. The constructors allocate that storage at once, and the methods then use data
 * without a null check. The init methods replace the storage, the create methods wrap construction
 * and initialisation, and the destructor releases the elements one by one before it frees the
 * storage. Copying is deep and goes through copyWithZone.
 */
#include "cocoa/CCArray.h"

#include <cstdarg>
#include <cstdlib>

#include "cocoa/CCDataVisitor.h"
#include "cocoa/CCNestingGuard.h"
#include "cocoa/CCObjectHold.h"
#include "cocoa/CCReleaseQueue.h"
#include "platform/CCFileUtils.h"
#include "cocoa/ccCreateIfInit.h"

NS_CC_BEGIN

CCArray::CCArray() : data(nullptr)
{
    // Gives data its storage straight away; count(), addObject() and the rest would dereference
    // null without it.
    init();
}

CCArray::CCArray(unsigned int capacity) : data(nullptr)
{
    initWithCapacity(capacity);
}

CCArray::~CCArray()
{
    if (data)
    {
        while (data->num > 0)
        {
            // The count drops before the release, so code run by the element's destructor no
            // longer finds that slot in the array. When the loop ends the count is 0 and
            // ccArrayFree has only the storage left to free.
            --data->num;
            CCReleaseQueue::release(data->arr[data->num]);
        }
    }
    ccArrayFree(data);
}

CCArray* CCArray::create()
{
    CCArray* pArray = new CCArray();
    pArray->autorelease();
    return pArray;
}

CCArray* CCArray::createWithObject(CCObject* pObject)
{
    return ccCreateIfInit<CCArray>([&](CCArray* pArray) {
        pArray->initWithObject(pObject);
        return true;
    });
}

CCArray* CCArray::create(CCObject* pObject, ...)
{
    va_list args;
    va_start(args, pObject);
    CCArray* pArray = create();
    if (pObject)
    {
        pArray->addObject(pObject);
        CCObject* i = va_arg(args, CCObject*);
        // Only a null argument ends this loop, so callers must finish the list with one; otherwise
        // va_arg reads past the arguments.
        while (i)
        {
            pArray->addObject(i);
            i = va_arg(args, CCObject*);
        }
    }
    else
    {
        delete pArray;
        pArray = nullptr;
    }
    va_end(args);
    return pArray;
}

CCArray* CCArray::createWithArray(CCArray* otherArray)
{
    // copy() returns a reference owned by the caller, which autorelease() then passes to the pool.
    // otherArray must not be null, but a failed copy may be, and is returned as null.
    CCArray* pRet = static_cast<CCArray*>(otherArray->copy());
    if (pRet)
    {
        pRet->autorelease();
    }
    return pRet;
}

CCArray* CCArray::createWithCapacity(unsigned int capacity)
{
    return ccCreateIfInit<CCArray>([&](CCArray* pArray) {
        pArray->initWithCapacity(capacity);
        return true;
    });
}

bool CCArray::init()
{
    return initWithCapacity(1);
}

bool CCArray::initWithObject(CCObject* pObject)
{
    bool ret = initWithCapacity(1);
    if (ret)
    {
        addObject(pObject);
    }
    return ret;
}

bool CCArray::initWithObjects(CCObject* pObject, ...)
{
    // The storage is replaced before the null test, so a null first argument returns false and
    // leaves an empty, usable array.
    initWithCapacity(1);
    if (!pObject)
    {
        return false;
    }
    va_list args;
    va_start(args, pObject);
    addObject(pObject);
    CCObject* i = va_arg(args, CCObject*);
    while (i)
    {
        addObject(i);
        i = va_arg(args, CCObject*);
    }
    va_end(args);
    return true;
}

bool CCArray::initWithCapacity(unsigned int capacity)
{
    // Frees what an earlier init allocated, so calling init again does not leak. On the call from
    // a constructor data is still null, which ccArrayFree has to accept.
    ccArrayFree(data);
    data = ccArrayNew(capacity);
    return true;
}

bool CCArray::initWithArray(CCArray* otherArray)
{
    // The old storage goes before otherArray is read, so otherArray must be neither null nor this
    // array.
    ccArrayFree(data);
    data = ccArrayNew(otherArray->count());
    addObjectsFromArray(otherArray);
    return true;
}

unsigned int CCArray::count() const
{
    return data->num;
}

unsigned int CCArray::capacity() const
{
    return data->max;
}

unsigned int CCArray::indexOfObject(CCObject* object) const
{
    return ccArrayGetIndexOfObject(data, object);
}

CCObject* CCArray::objectAtIndex(unsigned int index)
{
    CCAssertOrReturn(index < data->num, "index out of range in objectAtIndex()", nullptr);
    return data->arr[index];
}

CCObject* CCArray::lastObject()
{
    return data->num > 0 ? data->arr[data->num - 1] : nullptr;
}

CCObject* CCArray::randomObject()
{
    if (data->num == 0)
    {
        return nullptr;
    }
    float r = static_cast<float>(rand()) / 2147483648.0f;
    // Where RAND_MAX is 2147483647, the highest results round up to 1.0 as floats, which would
    // give the index num, one past the end. Otherwise r is below 1: with 4 elements, r = 0.6 gives
    // 2.4 and so index 2.
    if (r == 1.0f)
    {
        r = 0;
    }
    return data->arr[static_cast<int>(data->num * r)];
}

bool CCArray::containsObject(CCObject* object) const
{
    return ccArrayContainsObject(data, object);
}

bool CCArray::isEqualToArray(CCArray* pOtherArray)
{
    // Equal counts make each index in the loop valid for both arrays. Order matters, as elements
    // are compared pairwise with isEqual().
    if (!pOtherArray || pOtherArray->count() != count())
    {
        return false;
    }
    for (unsigned int i = 0; i < count(); i++)
    {
        if (!objectAtIndex(i)->isEqual(pOtherArray->objectAtIndex(i)))
        {
            return false;
        }
    }
    return true;
}

void CCArray::addObject(CCObject* object)
{
    ccArrayAppendObjectWithResize(data, object);
}

void CCArray::addObjectsFromArray(CCArray* otherArray)
{
    if (otherArray)
    {
        ccArrayAppendArrayWithResize(data, otherArray->data);
    }
}

void CCArray::insertObject(CCObject* object, unsigned int index)
{
    ccArrayInsertObjectAtIndex(data, object, index);
}

void CCArray::removeLastObject(bool bReleaseObj)
{
    // On an empty array the unsigned num - 1 would wrap to a huge index.
    CCAssertOrReturn(data->num, "no objects added");
    ccArrayRemoveObjectAtIndex(data, data->num - 1, bReleaseObj);
}

void CCArray::removeObject(CCObject* object, bool bReleaseObj)
{
    ccArrayRemoveObject(data, object, bReleaseObj);
}

void CCArray::removeObjectAtIndex(unsigned int index, bool bReleaseObj)
{
    ccArrayRemoveObjectAtIndex(data, index, bReleaseObj);
}

void CCArray::removeObjectsInArray(CCArray* otherArray)
{
    if (otherArray)
    {
        ccArrayRemoveArray(data, otherArray->data);
    }
}

void CCArray::removeAllObjects()
{
    // An element may hold the array's last reference (containers that hold each other).
    CCObjectHold self(this);
    ccArrayRemoveAllObjects(data);
}

void CCArray::fastRemoveObjectAtIndex(unsigned int index)
{
    ccArrayFastRemoveObjectAtIndex(data, index);
}

void CCArray::fastRemoveObject(CCObject* object)
{
    ccArrayFastRemoveObject(data, object);
}

void CCArray::exchangeObject(CCObject* object1, CCObject* object2)
{
    // Both objects are looked up before anything moves, so the array is unchanged if either is
    // absent.
    unsigned int index1 = ccArrayGetIndexOfObject(data, object1);
    if (index1 == kCCIndexNotFound)
    {
        return;
    }
    unsigned int index2 = ccArrayGetIndexOfObject(data, object2);
    if (index2 == kCCIndexNotFound)
    {
        return;
    }
    ccArraySwapObjectsAtIndexes(data, index1, index2);
}

void CCArray::exchangeObjectAtIndex(unsigned int index1, unsigned int index2)
{
    ccArraySwapObjectsAtIndexes(data, index1, index2);
}

void CCArray::replaceObjectAtIndex(unsigned int uIndex, CCObject* pObject, bool bReleaseObject)
{
    CCAssertOrReturn(pObject != nullptr, "Invalid parameter!");
    CCAssertOrReturn(uIndex < data->num, "Invalid index. Out of bounds");
    // Inserting first means the new object is held before the old one is let go, so an object can
    // replace itself. Replacing index 1 of [A, B, C] with X gives [A, X, B, C], and removing index
    // 2 then leaves [A, X, C].
    ccArrayInsertObjectAtIndex(data, pObject, uIndex);
    ccArrayRemoveObjectAtIndex(data, uIndex + 1, bReleaseObject);
}

void CCArray::reverseObjects()
{
    if (data->num > 1)
    {
        // Half the count, rounded down, is enough: 5 elements need two swaps, 0 with 4 and 1 with
        // 3, and the middle one stays.
        int count = static_cast<int>(data->num / 2);
        unsigned int maxIndex = data->num - 1;
        for (int i = 0; i < count; i++)
        {
            ccArraySwapObjectsAtIndexes(data, i, maxIndex);
            maxIndex--;
        }
    }
}

void CCArray::reduceMemoryFootprint()
{
    ccArrayShrink(data);
}

CCObject* CCArray::copyWithZone(CCZone* pZone)
{
    CCAssertOrReturn(pZone == nullptr, "CCArray should not be inherited.", nullptr);
    // Copying an element can lead back to this array when containers hold each other; if the guard
    // refuses entry, the copy is null.
    CCNestingGuard guard("CCArray copy", this, data->num);
    if (!guard.entered())
    {
        return nullptr;
    }
    // Held until every element is copied: an element that cannot be copied raises.
    CCScopedRef<CCArray> pArray = ccScopedIfInit<CCArray>([&](CCArray* p) { return p->initWithCapacity(data->num > 0 ? data->num : 1); });
    if (!pArray)
        return nullptr;
    for (unsigned int i = 0; i < data->num; i++)
    {
        // pTmpObj owns the reference from copy() and drops it after the new array has taken its
        // own. An element whose copy is null is left out, so the result can be shorter than the
        // source.
        CCScopedRef<CCObject> pTmpObj(data->arr[i]->copy());
        if (pTmpObj)
        {
            pArray->addObject(pTmpObj.get());
        }
    }
    return pArray.handOver();
}

void CCArray::acceptVisitor(CCDataVisitor& visitor)
{
    visitor.visit(this);
}

CCArray* CCArray::createWithContentsOfFileThreadSafe(const char* pFileName)
{
    return CCFileUtils::sharedFileUtils()->createCCArrayWithContentsOfFile(pFileName ? pFileName : "");
}

CCArray* CCArray::createWithContentsOfFile(const char* pFileName)
{
    CCArray* pRet = createWithContentsOfFileThreadSafe(pFileName);
    if (pRet)
    {
        pRet->autorelease();
    }
    return pRet;
}

NS_CC_END
