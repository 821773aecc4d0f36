/*
 * Keeps objects in an array ordered by object id, and finds, inserts and removes them by that id.
 * One linear scan, indexOfObjectID, gives a position that is either a match or an insertion point.
 * Insertion uses it directly; removal and lookup go through indexOfMember, which first checks that
 * the id there is the one asked for. The scan relies on ascending order.
 */
#include "extensions/GUI/CCScrollView/CCArrayForObjectSorting.h"

#include "platform/CCCommon.h"

NS_CC_EXT_BEGIN

namespace {

const unsigned int kInvalidIndex = ~0u;

}  // namespace

CCSortableObject* CCArrayForObjectSorting::sortableAtIndex(unsigned int index)
{
    return dynamic_cast<CCSortableObject*>(objectAtIndex(index));
}

unsigned int CCArrayForObjectSorting::indexOfSortedObject(CCSortableObject* object)
{
    return object ? indexOfObjectID(object->getObjectID()) : kInvalidIndex;
}

unsigned int CCArrayForObjectSorting::indexOfObjectID(unsigned int objectID)
{
    unsigned int prevObjectID = 0;
    unsigned int idx = 0;
    for (; idx < count(); ++idx)
    {
        CCSortableObject* member = sortableAtIndex(idx);
        if (!member)
        {
            break;
        }
        const unsigned int curObjectID = member->getObjectID();
        // With ids 2, 5 and 9, a search for 7 stops at index 2 (5 <= 7 < 9), while 12 runs through
        // and gives 3, the count.
        if (objectID == curObjectID || (objectID >= prevObjectID && objectID < curObjectID))
        {
            break;
        }
        prevObjectID = curObjectID;
    }
    return idx;
}

void CCArrayForObjectSorting::insertSortedObject(CCSortableObject* object)
{
    CCObject* pObj = dynamic_cast<CCObject*>(object);
    CCAssertOrReturn(pObj, "Invalid parameter.");
    // If the id is already present, the new object goes in before the one that has it.
    insertObject(pObj, indexOfSortedObject(object));
}

void CCArrayForObjectSorting::removeSortedObject(CCSortableObject* object)
{
    const unsigned int idx = object ? indexOfMember(object->getObjectID()) : kInvalidIndex;
    if (idx != kInvalidIndex)
    {
        removeObjectAtIndex(idx);
    }
}

CCSortableObject* CCArrayForObjectSorting::objectWithObjectID(unsigned int tag)
{
    const unsigned int idx = indexOfMember(tag);
    return idx != kInvalidIndex ? sortableAtIndex(idx) : nullptr;
}

unsigned int CCArrayForObjectSorting::indexOfMember(unsigned int objectID)
{
    const unsigned int idx = indexOfObjectID(objectID);
    if (idx < count())
    {
        CCSortableObject* member = sortableAtIndex(idx);
        if (member && member->getObjectID() == objectID)
        {
            return idx;
        }
    }
    return kInvalidIndex;
}

NS_CC_EXT_END
