#ifndef LANTERN_TILEMAP_PARALLAX_NODES_CCTMXOBJECTGROUP_H
#define LANTERN_TILEMAP_PARALLAX_NODES_CCTMXOBJECTGROUP_H

#include "base_nodes/CCOwned.h"
#include <string>

#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCGeometry.h"
#include "cocoa/CCString.h"

NS_CC_BEGIN

/** One object group of a tile map: a name, a position offset in pixels, properties and the
 *  objects, each a dictionary of string values. Plain data: it draws nothing. */
class CCTMXObjectGroup : public CCObject
{
public:
    CCTMXObjectGroup();
    virtual ~CCTMXObjectGroup();

    virtual const CCPoint& getPositionOffset() { return m_tPositionOffset; }
    virtual void setPositionOffset(const CCPoint& offset) { m_tPositionOffset = offset; }
    CC_SYNTHESIZE_OWNED(CCDictionary*, m_pProperties, Properties);
    CC_SYNTHESIZE_OWNED(CCArray*, m_pObjects, Objects);

public:

    const char* getGroupName() { return m_sGroupName.c_str(); }
    void setGroupName(const char* groupName) { m_sGroupName = groupName ? groupName : ""; }

    /** The group property of that name, or null. */
    CCString* propertyNamed(const char* propertyName);
    /** The first object whose "name" equals the name exactly, or null. */
    CCDictionary* objectNamed(const char* objectName);

protected:
    CCPoint m_tPositionOffset;
    std::string m_sGroupName;
};

NS_CC_END

#endif
