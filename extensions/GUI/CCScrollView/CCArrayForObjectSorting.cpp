#include "extensions/GUI/CCScrollView/CCArrayForObjectSorting.h"

#include "extensions/GUI/CCScrollView/CCSortedObject.h"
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
    if (!object)
    {
        return kInvalidIndex;
    }
    const unsigned int objectID = object->getObjectID();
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
    insertObject(pObj, indexOfSortedObject(object));
}

void CCArrayForObjectSorting::removeSortedObject(CCSortableObject* object)
{
    if (count() == 0)
    {
        return;
    }
    const unsigned int idx = indexOfSortedObject(object);
    if (idx < count())
    {
        CCSortableObject* member = sortableAtIndex(idx);
        if (member && member->getObjectID() == object->getObjectID())
        {
            removeObjectAtIndex(idx);
        }
    }
}

CCSortableObject* CCArrayForObjectSorting::objectWithObjectID(unsigned int tag)
{
    if (count() == 0)
    {
        return nullptr;
    }
    CCSortedObject* probe = new CCSortedObject();
    probe->setObjectID(tag);
    const unsigned int idx = indexOfSortedObject(probe);
    probe->release();
    if (idx < count())
    {
        CCSortableObject* member = sortableAtIndex(idx);
        if (member && member->getObjectID() == tag)
        {
            return member;
        }
    }
    return nullptr;
}

NS_CC_EXT_END
