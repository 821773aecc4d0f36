/*
 * Sets the target's opacity from the time left, so a half-transparent target jumps to full opacity
 * at the start.
 */
#include "actions/CCFadeOut.h"

#include "actions/ActionHelpers.h"
#include "actions/CCFadeIn.h"
#include "base_nodes/CCNode.h"

NS_CC_BEGIN

CCFadeOut* CCFadeOut::create(float d)
{
    return ccCreateInterval<CCFadeOut>(d);
}

CCObject* CCFadeOut::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCFadeOut> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    return copy.get();
}

void CCFadeOut::update(float time)
{
    if (m_pTarget)
    {
        // Time 0.25 leaves 0.75 * 255 = 191.25, which is cut to 191.
        m_pTarget->setOpacity(ccTruncateToByte((1 - time) * 255));
    }
}

CCActionInterval* CCFadeOut::reverse()
{
    return CCFadeIn::create(m_fDuration);
}

NS_CC_END
