#ifndef LANTERN_EXTENSIONS_GUI_CCSCROLLVIEW_CCARRAYFOROBJECTSORTING_H
#define LANTERN_EXTENSIONS_GUI_CCSCROLLVIEW_CCARRAYFOROBJECTSORTING_H

#include "cocoa/CCArray.h"
#include "extensions/GUI/CCScrollView/CCSortableObject.h"

NS_CC_EXT_BEGIN

/** An array of objects that are also sortable objects, kept in ascending id order. */
class CCArrayForObjectSorting : public CCArray
{
public:
    CCArrayForObjectSorting() : CCArray() {}

    /** The position of the member with the object's id, or where one would be inserted. */
    unsigned int indexOfSortedObject(CCSortableObject* object);
    void insertSortedObject(CCSortableObject* object);
    void removeSortedObject(CCSortableObject* object);
    CCSortableObject* objectWithObjectID(unsigned int tag);

    /** The sortable side of the member at an index (null for a member that is not one). */
    CCSortableObject* sortableAtIndex(unsigned int index);

private:
    unsigned int indexOfObjectID(unsigned int objectID);
    /** The index of the member with the id, or the invalid index. */
    unsigned int indexOfMember(unsigned int objectID);
};

NS_CC_EXT_END

#endif
