/*
 * Holds a contour beside a result list that starts empty; CCColliderDetector::addContourData fills
 * it.
 */
#include "extensions/Studio/Armature/physics/ColliderBody.h"

NS_CC_EXT_BEGIN

ColliderBody::ColliderBody(CCContourData* contourData)
{
    m_pContourData.set(this, contourData, "ColliderBody");
    m_pCalculatedVertexList.set(this, CCArray::create(), "ColliderBody");
}

ColliderBody::~ColliderBody() {}

NS_CC_EXT_END
