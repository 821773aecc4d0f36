/*
 * Holds what actions share: a target, a tag, and the bookkeeping that tells whether a manager
 * still runs them. The manager lists an outermost action; inner ones start through
 * startInnerAction, which records that outermost action as their run root. isRunning and outermost
 * read the root back.
 */
#include "actions/CCAction.h"

#include "base_nodes/CCNode.h"
#include "platform/CCCommon.h"

NS_CC_BEGIN

CCAction::CCAction()
    : m_nTag(kCCActionTagInvalid)
{
}

CCAction::~CCAction() {}

CCObject* CCAction::copyWithZone(CCZone* pZone)
{
    CCZone* pNewZone = nullptr;
    CCAction* pRet = nullptr;
    if (pZone && pZone->m_pCopyObject)
    {
        // A subclass that is copying itself passes its object in the zone, so only the tag is
        // filled in here.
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
    // With no duration of its own, a plain action is finished after its first step.
    return true;
}

void CCAction::startWithTarget(CCNode* pTarget)
{
    m_pTarget.start(pTarget);
}

void CCAction::setTarget(CCNode* pTarget)
{
    m_pTarget = pTarget;
}

void CCAction::setOriginalTarget(CCNode* pOriginalTarget)
{
    m_pTarget.setOriginal(pOriginalTarget);
}

void CCAction::stop()
{
    m_pTarget = nullptr;
}

bool CCAction::isRunning() const
{
    // stop clears the target, so a stopped action does not count as running even while it is still
    // listed.
    if (!m_pTarget)
        return false;
    if (m_bListed)
        return true;
    const CCAction* root = runRoot();
    return root && root != this && root->m_bListed;
}

void CCAction::setListed(bool listed)
{
    m_bListed = listed;
    // A listed action is its own outermost one, so a root left from an earlier run inside another
    // action is dropped.
    if (listed)
        m_pRunRoot.reset();
}

bool CCAction::takesOver(const CCAction* inner, CCNode* pTarget) const
{
    // Starting again on the same target is no conflict and keeps the same object.
    return inner->getTarget() != pTarget && inner != this && inner->isRunning();
}

void CCAction::startInnerAction(CCAction* inner, CCNode* pTarget, bool (*adopt)(CCObject*, void*), void* slot)
{
    if (takesOver(inner, pTarget))
    {
        CCLOG("CCAction: the inner action already runs on another node: a copy of it runs here");
        CCObject* copy = inner->copy();
        // The slot keeps the copy and lets go of the inner action it held.
        if (copy && adopt(copy, slot))
            inner = static_cast<CCAction*>(copy);
        CC_SAFE_RELEASE(copy);
    }
    CCAction* root = runRoot();
    // Set before the start, because the inner action reads it when it starts its own inner
    // actions. If A holds B and B holds C, both B and C get A.
    inner->m_pRunRoot.set(root ? root : this);
    inner->startWithTarget(pTarget);
}

void CCAction::startInnerOnTarget(CCAction* inner, bool (*adopt)(CCObject*, void*), void* slot)
{
    startInnerAction(inner, m_pTarget.get(), adopt, slot);
}

bool CCAction::refuseNesting()
{
    CCLog("CCAction: actions nest at most %u levels deep (kCCActionMaxNesting); this one is refused",
          kCCActionMaxNesting);
    return false;
}

CCAction* CCAction::outermost()
{
    CCAction* root = runRoot();
    return root ? root : this;
}

CCAction* CCAction::runRoot() const
{
    return static_cast<CCAction*>(m_pRunRoot.get());
}

void CCAction::step(float dt)
{
    CC_UNUSED_PARAM(dt);
    CCLOG("[Action step]. override me");
}

NS_CC_END
