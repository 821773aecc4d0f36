#include "extensions/Studio/Armature/physics/ColliderBody.h"

NS_CC_EXT_BEGIN

ColliderBody::ColliderBody(CCContourData* contourData) : m_pContourData(contourData), m_pCalculatedVertexList(nullptr)
{
    CC_SAFE_RETAIN(m_pContourData);
    m_pCalculatedVertexList = CCArray::create();
    CC_SAFE_RETAIN(m_pCalculatedVertexList);
}

ColliderBody::~ColliderBody()
{
    CC_SAFE_RELEASE(m_pContourData);
    CC_SAFE_RELEASE(m_pCalculatedVertexList);
}

NS_CC_EXT_END
