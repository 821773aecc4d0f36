#ifndef LANTERN_EXTENSIONS_STUDIO_ARMATURE_DATAS_CCCONTOURDATA_H
#define LANTERN_EXTENSIONS_STUDIO_ARMATURE_DATAS_CCCONTOURDATA_H

#include "cocoa/CCArray.h"
#include "cocoa/CCGeometry.h"

NS_CC_EXT_BEGIN

/** One collider polygon. */
class CCContourData : public CCObject
{
public:
    CCContourData();
    CCContourData(const CCContourData&) = delete;
    CCContourData& operator=(const CCContourData&) = delete;
    virtual ~CCContourData();

    virtual bool init();
    /** Appends a vertex at the point's x and y. */
    virtual void addVertex(CCPoint* vertex);

    /** CCContourVertex2, in polygon order. */
    CCArray vertexList;
};

NS_CC_EXT_END

#endif
