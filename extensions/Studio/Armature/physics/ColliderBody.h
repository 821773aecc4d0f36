#ifndef LANTERN_EXTENSIONS_STUDIO_ARMATURE_PHYSICS_COLLIDERBODY_H
#define LANTERN_EXTENSIONS_STUDIO_ARMATURE_PHYSICS_COLLIDERBODY_H

#include "base_nodes/CCOwned.h"
#include "cocoa/CCArray.h"
#include "extensions/Studio/Armature/datas/CCContourData.h"

NS_CC_EXT_BEGIN

/** One contour of a display's texture with its vertices as last placed in the armature's
 *  parent space. */
class ColliderBody : public CCObject
{
public:
    explicit ColliderBody(CCContourData* contourData);
    virtual ~ColliderBody();

    CCContourData* getContourData() { return m_pContourData; }
    /** CCContourVertex2, one per contour vertex. */
    virtual CCArray* getCalculatedVertexList() { return m_pCalculatedVertexList; }

private:
    CCOwned<CCContourData> m_pContourData{this};
    CCOwned<CCArray> m_pCalculatedVertexList{this};
};

NS_CC_EXT_END

#endif
