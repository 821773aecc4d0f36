/*
 * Sets the target's opacity straight from time, ignoring the opacity it had before; reverse is a
 * fade-out of equal duration.
 */
#include "actions/CCFadeIn.h"

#include "actions/ActionHelpers.h"
#include "actions/CCFadeOut.h"
#include "base_nodes/CCNode.h"

NS_CC_BEGIN

CCFadeIn* CCFadeIn::create(float d)
{
    return ccCreateInterval<CCFadeIn>(d);
}

CCObject* CCFadeIn::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCFadeIn> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    return copy.get();
}

void CCFadeIn::update(float time)
{
    if (m_pTarget)
    {
        // Time 0.5 gives 127.5, which is cut to 127.
        m_pTarget->setOpacity(ccTruncateToByte(255 * time));
    }
}

CCActionInterval* CCFadeIn::reverse()
{
    return CCFadeOut::create(m_fDuration);
}

NS_CC_END
