/*
 * Stores one unsigned id behind the sortable interface, so a reference-counted object with no
 * other data of its own can be placed in an id-ordered array; the id starts at 0.
 */
#ifndef LANTERN_EXTENSIONS_GUI_CCSCROLLVIEW_CCSORTEDOBJECT_H
#define LANTERN_EXTENSIONS_GUI_CCSCROLLVIEW_CCSORTEDOBJECT_H

#include "cocoa/CCObject.h"
#include "extensions/GUI/CCScrollView/CCSortableObject.h"

NS_CC_EXT_BEGIN

/** A plain object that carries nothing but its id. */
class CCSortedObject : public CCObject, public CCSortableObject
{
public:
    CCSortedObject() : m_objectID(0) {}
    virtual void setObjectID(unsigned int objectID) override { m_objectID = objectID; }
    virtual unsigned int getObjectID() override { return m_objectID; }

private:
    unsigned int m_objectID;
};

NS_CC_EXT_END

#endif
