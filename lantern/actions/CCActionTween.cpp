/*
 * Runs a float linearly from one value to another and hands it, with its key, to the target
 * through the delegate interface. The delta is worked out at start, so update relies on
 * startWithTarget having run.
 */
#include "actions/CCActionTween.h"

#include "actions/ActionHelpers.h"
#include "base_nodes/CCNode.h"

NS_CC_BEGIN

CCActionTween* CCActionTween::create(float aDuration, const char* key, float from, float to)
{
    return ccCreateIfInit<CCActionTween>([&](CCActionTween* pRet) { return pRet->initWithDuration(aDuration, key, from, to); });
}

bool CCActionTween::initWithDuration(float aDuration, const char* key, float from, float to)
{
    if (!CCActionInterval::initWithDuration(aDuration))
    {
        return false;
    }
    // A std::string can't be built from a null pointer, so a null key becomes an empty one.
    m_strKey = key ? key : "";
    m_fFrom = from;
    m_fTo = to;
    return true;
}

CCObject* CCActionTween::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCActionTween> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_strKey.c_str(), m_fFrom, m_fTo);
    return copy.get();
}

void CCActionTween::startWithTarget(CCNode* pTarget)
{
    CCAssert(dynamic_cast<CCActionTweenDelegate*>(pTarget), "target must implement CCActionTweenDelegate");
    CCActionInterval::startWithTarget(pTarget);
    m_fDelta = m_fTo - m_fFrom;
}

void CCActionTween::update(float dt)
{
    if (CCActionTweenDelegate* delegate = dynamic_cast<CCActionTweenDelegate*>(m_pTarget.get()))
    {
        // Counted back from the end value: from 10 to 30 the delta is 20, so dt 0.25 gives 30 - 20
        // * 0.75 = 15.
        delegate->updateTweenAction(m_fTo - m_fDelta * (1 - dt), m_strKey.c_str());
    }
}

CCActionInterval* CCActionTween::reverse()
{
    return CCActionTween::create(m_fDuration, m_strKey.c_str(), m_fTo, m_fFrom);
}

NS_CC_END
