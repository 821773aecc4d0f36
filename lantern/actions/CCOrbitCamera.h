#ifndef LANTERN_ACTIONS_CCORBITCAMERA_H
#define LANTERN_ACTIONS_CCORBITCAMERA_H

#include "actions/CCActionCamera.h"

NS_CC_BEGIN

/** Moves the eye of its target's camera over a sphere around the camera's centre: a radius (in
 *  units of CCCamera::getZEye), a zenith angle from the z axis and an azimuth in the x-y plane,
 *  each from a start value by a change over the duration. Angles are in degrees; a NaN start
 *  value is taken from where the camera is when the action starts. */
class CCOrbitCamera : public CCActionCamera
{
public:
    CCOrbitCamera()
        : m_fRadius(0), m_fDeltaRadius(0), m_fAngleZ(0), m_fDeltaAngleZ(0), m_fAngleX(0), m_fDeltaAngleX(0)
        , m_fRadZ(0), m_fRadDeltaZ(0), m_fRadX(0), m_fRadDeltaX(0)
    {
    }

    static CCOrbitCamera* create(float t, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                 float angleX, float deltaAngleX);
    bool initWithDuration(float t, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                          float angleX, float deltaAngleX);

    /** The spherical coordinates of the target camera's eye about its centre: radius in units of
     *  CCCamera::getZEye, zenith and azimuth in radians. Writes nothing without a target. */
    void sphericalRadius(float* r, float* zenith, float* azimuth);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void startWithTarget(CCNode* pTarget) override;
    virtual void update(float time) override;

protected:
    float m_fRadius;
    float m_fDeltaRadius;
    float m_fAngleZ;
    float m_fDeltaAngleZ;
    float m_fAngleX;
    float m_fDeltaAngleX;
    float m_fRadZ;
    float m_fRadDeltaZ;
    float m_fRadX;
    float m_fRadDeltaX;
};

NS_CC_END

#endif
