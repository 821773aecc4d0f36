/*
 * Writes a stored vertical mirroring flag to the target sprite at each update.
 */
#include "actions/CCFlipY.h"

#include "actions/ActionHelpers.h"
#include "platform/CCCommon.h"
#include "sprite_nodes/CCSprite.h"

NS_CC_BEGIN

CCFlipY* CCFlipY::create(bool y)
{
    return ccCreateIfInit<CCFlipY>([&](CCFlipY* pRet) { return pRet->initWithFlipY(y); });
}

bool CCFlipY::initWithFlipY(bool y)
{
    m_bFlipY = y;
    return true;
}

CCObject* CCFlipY::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCFlipY> copy(pZone);
    CCActionInstant::copyWithZone(copy.zone());
    copy->initWithFlipY(m_bFlipY);
    return copy.get();
}

void CCFlipY::update(float time)
{
    CC_UNUSED_PARAM(time);
    // The cast singles out sprites; other nodes only produce a log line, and with no target
    // nothing happens.
    if (CCSprite* pSprite = dynamic_cast<CCSprite*>(m_pTarget.get()))
    {
        pSprite->setFlipY(m_bFlipY);
    }
    else if (m_pTarget)
    {
        CCLOG("CCFlipY: the target is not a sprite");
    }
}

CCFiniteTimeAction* CCFlipY::reverse()
{
    // The result sets the inverse flag and does not remember the sprite's earlier state.
    return CCFlipY::create(!m_bFlipY);
}

NS_CC_END
