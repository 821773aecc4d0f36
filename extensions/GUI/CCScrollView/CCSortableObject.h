#ifndef LANTERN_EXTENSIONS_GUI_CCSCROLLVIEW_CCSORTABLEOBJECT_H
#define LANTERN_EXTENSIONS_GUI_CCSCROLLVIEW_CCSORTABLEOBJECT_H

#include "platform/CCPlatformMacros.h"

NS_CC_EXT_BEGIN

/** Anything kept in id order by a CCArrayForObjectSorting. */
class CCSortableObject
{
public:
    virtual ~CCSortableObject() {}
    virtual void setObjectID(unsigned int objectID) = 0;
    virtual unsigned int getObjectID() = 0;
};

NS_CC_EXT_END

#endif
