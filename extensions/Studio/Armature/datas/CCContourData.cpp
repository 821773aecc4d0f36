#include "extensions/Studio/Armature/datas/CCContourData.h"

#include "extensions/Studio/Armature/datas/CCContourVertex2.h"

NS_CC_EXT_BEGIN

CCContourData::CCContourData()
{
}

CCContourData::~CCContourData()
{
}

bool CCContourData::init()
{
    return vertexList.init();
}

void CCContourData::addVertex(CCPoint* vertex)
{
    // Readers call this on the loading thread too, so the list takes the only reference
    // without going through an autorelease pool.
    CCContourVertex2* vertex2 = new CCContourVertex2(vertex->x, vertex->y);
    vertexList.addObject(vertex2);
    vertex2->release();
}

NS_CC_EXT_END
