#ifndef LANTERN_ACTIONS_CCACTIONCAMERA_H
#define LANTERN_ACTIONS_CCACTIONCAMERA_H

#include "actions/CCActionInterval.h"

NS_CC_BEGIN

/** An interval action on its target's camera: records the camera's centre, eye and up vectors
 *  when it starts. */
class CCActionCamera : public CCActionInterval
{
public:
    CCActionCamera()
        : m_fCenterXOrig(0), m_fCenterYOrig(0), m_fCenterZOrig(0)
        , m_fEyeXOrig(0), m_fEyeYOrig(0), m_fEyeZOrig(0)
        , m_fUpXOrig(0), m_fUpYOrig(0), m_fUpZOrig(0)
    {
    }

    virtual void startWithTarget(CCNode* pTarget) override;
    /** This action played backwards. */
    virtual CCActionInterval* reverse() override;

protected:
    float m_fCenterXOrig;
    float m_fCenterYOrig;
    float m_fCenterZOrig;
    float m_fEyeXOrig;
    float m_fEyeYOrig;
    float m_fEyeZOrig;
    float m_fUpXOrig;
    float m_fUpYOrig;
    float m_fUpZOrig;
};

NS_CC_END

#endif
