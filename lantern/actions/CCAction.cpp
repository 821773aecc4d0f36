#include "actions/CCAction.h"

#include "base_nodes/CCNode.h"

NS_CC_BEGIN

CCAction::CCAction()
    : m_pOriginalTarget(nullptr)
    , m_pTarget(nullptr)
    , m_nTag(kCCActionTagInvalid)
{
}

CCAction::~CCAction()
{
    CC_SAFE_RELEASE(m_pOriginalTarget);
}

CCObject* CCAction::copyWithZone(CCZone* pZone)
{
    CCZone* pNewZone = nullptr;
    CCAction* pRet = nullptr;
    if (pZone && pZone->m_pCopyObject)
    {
        pRet = (CCAction*)(pZone->m_pCopyObject);
    }
    else
    {
        pRet = new CCAction();
        pNewZone = new CCZone(pRet);
    }
    pRet->m_nTag = m_nTag;
    CC_SAFE_DELETE(pNewZone);
    return pRet;
}

void CCAction::update(float time)
{
    CC_UNUSED_PARAM(time);
    CCLOG("[Action update]. override me");
}

bool CCAction::isDone()
{
    return true;
}

void CCAction::startWithTarget(CCNode* pTarget)
{
    setOriginalTarget(pTarget);
    m_pTarget = pTarget;
}

void CCAction::setOriginalTarget(CCNode* pOriginalTarget)
{
    CC_SAFE_RETAIN(pOriginalTarget);
    CC_SAFE_RELEASE(m_pOriginalTarget);
    m_pOriginalTarget = pOriginalTarget;
}

void CCAction::stop()
{
    m_pTarget = nullptr;
}

void CCAction::step(float dt)
{
    CC_UNUSED_PARAM(dt);
    CCLOG("[Action step]. override me");
}

NS_CC_END
