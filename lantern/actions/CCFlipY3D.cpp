#include "actions/CCFlipY3D.h"

#include <cmath>

#include "actions/ActionHelpers.h"

NS_CC_BEGIN

CCFlipY3D* CCFlipY3D::create(float duration)
{
    return ccCreateIfInit<CCFlipY3D>([&](CCFlipY3D* p) { return p->initWithDuration(duration); });
}

CCObject* CCFlipY3D::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCFlipY3D> copy(pZone);
    CCFlipX3D::copyWithZone(copy.zone());
    return copy.get();
}

void CCFlipY3D::update(float time)
{
    float angle = static_cast<float>(M_PI) * time;
    const float mz = sinf(angle);
    angle = angle / 2.0f;
    const float my = cosf(angle);

    const ccVertex3F v0 = originalVertex(CCPoint(1, 1));
    const ccVertex3F v1 = originalVertex(CCPoint(0, 0));
    float y;
    CCPoint a, b, c, d;
    if (v0.y > v1.y)
    {
        a = CCPoint(0, 0);
        b = CCPoint(1, 0);
        c = CCPoint(0, 1);
        d = CCPoint(1, 1);
        y = v0.y;
    }
    else
    {
        c = CCPoint(0, 0);
        d = CCPoint(1, 0);
        a = CCPoint(0, 1);
        b = CCPoint(1, 1);
        y = v1.y;
    }
    const float diffY = y - y * my;
    const float diffZ = fabsf(floorf((y * mz) / 4.0f));
    for (const CCPoint& p : {a, b})
    {
        ccVertex3F v = originalVertex(p);
        v.y = diffY;
        v.z += diffZ;
        setVertex(p, v);
    }
    for (const CCPoint& p : {c, d})
    {
        ccVertex3F v = originalVertex(p);
        v.y -= diffY;
        v.z -= diffZ;
        setVertex(p, v);
    }
}

NS_CC_END
