/*
 * Detaches the target from its parent when update runs, passing along the cleanup flag stored at
 * init.
 */
#include "actions/CCRemoveSelf.h"

#include "actions/ActionHelpers.h"
#include "base_nodes/CCNode.h"
#include "cocoa/ccCreateIfInit.h"

NS_CC_BEGIN

CCRemoveSelf* CCRemoveSelf::create(bool isNeedCleanUp)
{
    return ccCreateIfInit<CCRemoveSelf>([&](CCRemoveSelf* pRet) {
        pRet->init(isNeedCleanUp);
        return true;
    });
}

bool CCRemoveSelf::init(bool isNeedCleanUp)
{
    m_bIsNeedCleanUp = isNeedCleanUp;
    return true;
}

CCObject* CCRemoveSelf::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCRemoveSelf> copy(pZone);
    CCActionInstant::copyWithZone(copy.zone());
    // Without this the copy would keep the constructor's flag, true.
    copy->init(m_bIsNeedCleanUp);
    return copy.get();
}

void CCRemoveSelf::update(float time)
{
    CC_UNUSED_PARAM(time);
    if (m_pTarget)
    {
        m_pTarget->removeFromParentAndCleanup(m_bIsNeedCleanUp);
    }
}

CCFiniteTimeAction* CCRemoveSelf::reverse()
{
    // A removal is not undone: the reverse is a second removal with the same flag.
    return CCRemoveSelf::create(m_bIsNeedCleanUp);
}

NS_CC_END
