/*
 * Applies a stored mirroring flag to the target when updated, whatever the time value.
 */
#include "actions/CCFlipX.h"

#include "actions/ActionHelpers.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCSprite.h"

NS_CC_BEGIN

CCFlipX* CCFlipX::create(bool x)
{
    return ccCreateIfInit<CCFlipX>([&](CCFlipX* pRet) { return pRet->initWithFlipX(x); });
}

bool CCFlipX::initWithFlipX(bool x)
{
    m_bFlipX = x;
    return true;
}

CCObject* CCFlipX::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCFlipX> copy(pZone);
    CCActionInstant::copyWithZone(copy.zone());
    copy->initWithFlipX(m_bFlipX);
    return copy.get();
}

void CCFlipX::update(float time)
{
    CC_UNUSED_PARAM(time);
    // Only sprites can be mirrored, so another kind of node is logged and skipped, and a null
    // target is passed over silently.
    if (CCSprite* pSprite = dynamic_cast<CCSprite*>(m_pTarget.get()))
    {
        pSprite->setFlipX(m_bFlipX);
    }
    else if (m_pTarget)
    {
        CCLOG("CCFlipX: the target is not a sprite");
    }
}

CCFiniteTimeAction* CCFlipX::reverse()
{
    // Reversing sets the opposite flag rather than restoring what the sprite had before.
    return CCFlipX::create(!m_bFlipX);
}

NS_CC_END
