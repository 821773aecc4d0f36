/*
 * Moves a camera's eye over a sphere by turning an interpolated radius, zenith and azimuth into x,
 * y and z. Initialisation converts only the angle changes to radians. startWithTarget fills NaN
 * start values through sphericalRadius and then converts the start angles. update depends on those
 * radians and on the centre recorded by the base, so a start must come first.
 */
#include "actions/CCOrbitCamera.h"

#include <cfloat>
#include <cmath>

#include "CCCamera.h"
#include "actions/ActionHelpers.h"
#include "base_nodes/CCNode.h"

NS_CC_BEGIN

namespace {

const float kPi = 3.14159274f;
const float kRadiansPerDegree = 0.0174532924f;
const float kDegreesPerRadian = 57.2957802f;

}  // namespace

CCOrbitCamera* CCOrbitCamera::create(float t, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                     float angleX, float deltaAngleX)
{
    return ccCreateIfInit<CCOrbitCamera>([&](CCOrbitCamera* pAction) {
        return pAction->initWithDuration(t, radius, deltaRadius, angleZ, deltaAngleZ, angleX, deltaAngleX);
    });
}

bool CCOrbitCamera::initWithDuration(float t, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                     float angleX, float deltaAngleX)
{
    if (!CCActionInterval::initWithDuration(t))
    {
        return false;
    }
    m_fRadius = radius;
    m_fDeltaRadius = deltaRadius;
    m_fAngleZ = angleZ;
    m_fDeltaAngleZ = deltaAngleZ;
    m_fAngleX = angleX;
    m_fDeltaAngleX = deltaAngleX;
    m_fRadDeltaZ = deltaAngleZ * kRadiansPerDegree;
    m_fRadDeltaX = deltaAngleX * kRadiansPerDegree;
    return true;
}

CCObject* CCOrbitCamera::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCOrbitCamera> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_fRadius, m_fDeltaRadius, m_fAngleZ, m_fDeltaAngleZ, m_fAngleX,
                           m_fDeltaAngleX);
    return copy.get();
}

// Works from the eye's offset to the camera's current centre. Each output pointer may be null and
// is then skipped.
void CCOrbitCamera::sphericalRadius(float* r, float* zenith, float* azimuth)
{
    if (!m_pTarget)
    {
        return;
    }
    float ex, ey, ez, cx, cy, cz;
    CCCamera* camera = m_pTarget->getCamera();
    camera->getEyeXYZ(&ex, &ey, &ez);
    camera->getCenterXYZ(&cx, &cy, &cz);

    const float x = ex - cx;
    const float y = ey - cy;
    const float z = ez - cz;
    float radius = sqrtf(powf(x, 2) + powf(y, 2) + powf(z, 2));
    float s = sqrtf(powf(x, 2) + powf(y, 2));
    // An eye straight along the z axis has no distance in the x-y plane. The tiny divisor makes y
    // / s zero instead of NaN, so the azimuth comes out as 0.
    if (s == 0.0f)
    {
        s = FLT_EPSILON;
    }
    // With the eye exactly on the centre, z / radius becomes 0 rather than NaN, which gives a
    // zenith of 90 degrees.
    if (radius == 0.0f)
    {
        radius = FLT_EPSILON;
    }
    if (zenith)
    {
        *zenith = acosf(z / radius);
    }
    // asinf covers only -90 to 90 degrees, so a negative x is mirrored: the offset (-1, 1) gives
    // 45 degrees from asinf and 180 - 45 = 135 as the azimuth.
    if (azimuth)
    {
        *azimuth = x < 0 ? kPi - asinf(y / s) : asinf(y / s);
    }
    if (r)
    {
        *r = radius / CCCamera::getZEye();
    }
}

// The eye circles the camera's centre as it was at the start (recorded by the base), the point
// sphericalRadius measures from.
void CCOrbitCamera::startWithTarget(CCNode* pTarget)
{
    // Runs first because the base records the centre that update adds to each eye position.
    CCActionCamera::startWithTarget(pTarget);
    if (!pTarget)
    {
        return;
    }
    float r = 0, zenith = 0, azimuth = 0;
    sphericalRadius(&r, &zenith, &azimuth);
    // The measured value replaces the NaN, so a later start of this same action keeps it instead
    // of measuring again.
    if (std::isnan(m_fRadius))
    {
        m_fRadius = r;
    }
    if (std::isnan(m_fAngleZ))
    {
        m_fAngleZ = zenith * kDegreesPerRadian;
    }
    if (std::isnan(m_fAngleX))
    {
        m_fAngleX = azimuth * kDegreesPerRadian;
    }
    // Has to follow the NaN checks; otherwise a NaN angle would spread into every eye position.
    m_fRadZ = m_fAngleZ * kRadiansPerDegree;
    m_fRadX = m_fAngleX * kRadiansPerDegree;
}

void CCOrbitCamera::update(float time)
{
    if (!m_pTarget)
    {
        return;
    }
    // Scales the radius back from getZEye units to world distance, the inverse of the division in
    // sphericalRadius.
    const float d = (m_fRadius + m_fDeltaRadius * time) * CCCamera::getZEye();
    const float za = m_fRadZ + m_fRadDeltaZ * time;
    const float xa = m_fRadX + m_fRadDeltaX * time;
    // A zenith of 0 puts the eye at distance d along z whatever the azimuth; a zenith of 90 with
    // azimuth 0 puts it at distance d along x.
    const float i = sinf(za) * cosf(xa) * d + m_fCenterXOrig;
    const float j = sinf(za) * sinf(xa) * d + m_fCenterYOrig;
    const float k = cosf(za) * d + m_fCenterZOrig;
    m_pTarget->getCamera()->setEyeXYZ(i, j, k);
}

NS_CC_END
