/*
 * Reuses the corner turning of CCFlipX3D with the y coordinate.
 */
#include "actions/CCFlipY3D.h"

#include "actions/ActionHelpers.h"

NS_CC_BEGIN

CCFlipY3D* CCFlipY3D::create(float duration)
{
    return ccCreateIfInit<CCFlipY3D>([&](CCFlipY3D* p) { return p->initWithDuration(duration); });
}

CCObject* CCFlipY3D::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCFlipY3D> copy(pZone);
    // Passing this zone on lets the base fill the CCFlipY3D copy.
    CCFlipX3D::copyWithZone(copy.zone());
    return copy.get();
}

void CCFlipY3D::update(float time)
{
    flipAlong(time, &ccVertex3F::y);
}

NS_CC_END
