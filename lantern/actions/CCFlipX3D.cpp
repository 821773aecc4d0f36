/*
 * Turns a single grid cell by moving its four corners. The init methods hold the grid to 1 x 1,
 * because flipAlong addresses just the corners (0,0) to (1,1). The axis is a member pointer, so
 * the same code serves x here and y in CCFlipY3D.
 */
#include "actions/CCFlipX3D.h"

#include <cmath>

#include "actions/ActionHelpers.h"
#include "platform/CCCommon.h"

NS_CC_BEGIN

CCFlipX3D* CCFlipX3D::create(float duration)
{
    return ccCreateIfInit<CCFlipX3D>([&](CCFlipX3D* p) { return p->initWithDuration(duration); });
}

bool CCFlipX3D::initWithDuration(float duration)
{
    return CCGridAction::initWithDuration(duration, CCSize(1, 1));
}

bool CCFlipX3D::initWithSize(const CCSize& gridSize, float duration)
{
    if (gridSize.width != 1 || gridSize.height != 1)
    {
        CCAssert(false, "Grid size must be (1,1)");
        return false;
    }
    return CCGridAction::initWithDuration(duration, gridSize);
}

CCObject* CCFlipX3D::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCFlipX3D> copy(pZone);
    CCGridAction::copyWithZone(copy.zone());
    copy->initWithSize(m_sGridSize, m_fDuration);
    return copy.get();
}

void CCFlipX3D::update(float time)
{
    flipAlong(time, &ccVertex3F::x);
}

void CCFlipX3D::flipAlong(float time, float ccVertex3F::*axis)
{
    float angle = static_cast<float>(M_PI) * time;
    const float mz = sinf(angle);
    angle = angle / 2.0f;
    const float m = cosf(angle);

    // The corner one step along the axis, and the one one step across it.
    const CCPoint step = axis == &ccVertex3F::x ? CCPoint(1, 0) : CCPoint(0, 1);
    // Swapping the components gives the other direction: (0,1) for x, (1,0) for y.
    const CCPoint side(step.y, step.x);
    const ccVertex3F v0 = originalVertex(CCPoint(1, 1));
    const ccVertex3F v1 = originalVertex(CCPoint(0, 0));
    float edge;
    CCPoint a, b, c, d;
    // The corner with the larger coordinate is the far edge; a and b form the near pair, c and d
    // the far one, whichever way the mesh runs.
    if (v0.*axis > v1.*axis)
    {
        a = CCPoint(0, 0);
        b = side;
        c = step;
        d = CCPoint(1, 1);
        edge = v0.*axis;
    }
    else
    {
        c = CCPoint(0, 0);
        d = side;
        a = step;
        b = CCPoint(1, 1);
        edge = v1.*axis;
    }
    // With edge 100, time 0.5 gives diff 29.3 and diffZ 25, so the edges stand at 29.3 and 70.7;
    // at time 1 diff is 100 and they have changed places.
    const float diff = edge - edge * m;
    const float diffZ = fabsf(floorf((edge * mz) / 4.0f));
    for (const CCPoint& p : {a, b})
    {
        ccVertex3F v = originalVertex(p);
        v.*axis = diff;
        v.z += diffZ;
        setVertex(p, v);
    }
    for (const CCPoint& p : {c, d})
    {
        ccVertex3F v = originalVertex(p);
        v.*axis -= diff;
        v.z -= diffZ;
        setVertex(p, v);
    }
}

NS_CC_END
