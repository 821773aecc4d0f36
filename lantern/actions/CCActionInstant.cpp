/*
 * Does its work in the one update that step makes and always reports done, so the manager drops it
 * after a single step.
 */
#include "actions/CCActionInstant.h"

#include "actions/ActionHelpers.h"

NS_CC_BEGIN

CCObject* CCActionInstant::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCActionInstant> copy(pZone);
    CCFiniteTimeAction::copyWithZone(copy.zone());
    return copy.get();
}

bool CCActionInstant::isDone()
{
    return true;
}

void CCActionInstant::step(float dt)
{
    CC_UNUSED_PARAM(dt);
    update(1);
}

void CCActionInstant::update(float time)
{
    CC_UNUSED_PARAM(time);
}

CCFiniteTimeAction* CCActionInstant::reverse()
{
    // With no time to play backwards, the reverse is simply the same effect again.
    return static_cast<CCFiniteTimeAction*>(copy()->autorelease());
}

NS_CC_END
