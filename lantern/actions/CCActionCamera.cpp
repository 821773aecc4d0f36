/*
 * Records the camera's vectors at the start, for subclasses to work from.
 */
#include "actions/CCActionCamera.h"

#include "CCCamera.h"
#include "actions/CCReverseTime.h"
#include "base_nodes/CCNode.h"

NS_CC_BEGIN

void CCActionCamera::startWithTarget(CCNode* pTarget)
{
    CCActionInterval::startWithTarget(pTarget);
    // A null target has no camera to read, so the vectors keep their earlier values.
    if (!pTarget)
    {
        return;
    }
    CCCamera* camera = pTarget->getCamera();
    camera->getCenterXYZ(&m_fCenterXOrig, &m_fCenterYOrig, &m_fCenterZOrig);
    camera->getEyeXYZ(&m_fEyeXOrig, &m_fEyeYOrig, &m_fEyeZOrig);
    camera->getUpXYZ(&m_fUpXOrig, &m_fUpYOrig, &m_fUpZOrig);
}

CCActionInterval* CCActionCamera::reverse()
{
    return CCReverseTime::create(this);
}

NS_CC_END
