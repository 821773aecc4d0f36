/*
 * Scrolls the target so that the followed node stays at the centre of the screen, by moving the
 * target opposite to the node. Init turns the world rectangle into limits for the target's
 * position, and step clamps to them on each call. The action lasts as long as the followed node is
 * running.
 */
#include "actions/CCFollow.h"

#include "actions/ActionHelpers.h"
#include "CCDirector.h"
#include "base_nodes/CCNode.h"
#include "support/CCPointExtension.h"

NS_CC_BEGIN

CCFollow::CCFollow()
    : leftBoundary(0.0f)
    , rightBoundary(0.0f)
    , topBoundary(0.0f)
    , bottomBoundary(0.0f)
    , m_bBoundarySet(false)
    , m_bBoundaryFullyCovered(false)
{
}

CCFollow::~CCFollow()
{
}

CCFollow* CCFollow::create(CCNode* pFollowedNode, const CCRect& rect)
{
    return ccCreateIfInit<CCFollow>([&](CCFollow* pRet) { return pRet->initWithTarget(pFollowedNode, rect); });
}

bool CCFollow::initWithTarget(CCNode* pFollowedNode, const CCRect& rect)
{
    CCAssertOrReturn(pFollowedNode != nullptr, "pFollowedNode != __null", false);

    m_pobFollowedNode = pFollowedNode;
    // An all-zero rectangle means following without limits.
    m_bBoundarySet = !rect.equals(CCRectZero);
    m_bBoundaryFullyCovered = false;

    // The window size is read here only, so later size changes do not reach the limits.
    CCSize winSize = CCDirector::sharedDirector()->getWinSize();
    m_obFullScreenSize = CCPoint(winSize.width, winSize.height);
    m_obHalfScreenSize = m_obFullScreenSize * 0.5f;

    if (m_bBoundarySet)
    {
        // For a world from 0 to 1000 and a screen 480 wide, the target's x may run from -520 to 0.
        leftBoundary = -((rect.origin.x + rect.size.width) - m_obFullScreenSize.x);
        rightBoundary = -rect.origin.x;
        topBoundary = -rect.origin.y;
        bottomBoundary = -((rect.origin.y + rect.size.height) - m_obFullScreenSize.y);

        // A world 400 wide on that screen gives left 80 and right 0, so both become 40 and the
        // world is centred.
        if (rightBoundary < leftBoundary)
        {
            // The screen is wider than the world: both boundaries meet in the middle.
            rightBoundary = leftBoundary = (leftBoundary + rightBoundary) / 2;
        }
        if (topBoundary < bottomBoundary)
        {
            topBoundary = bottomBoundary = (topBoundary + bottomBoundary) / 2;
        }
        // With both axes pinned, step returns early and leaves the target where it is.
        if ((topBoundary == bottomBoundary) && (leftBoundary == rightBoundary))
        {
            m_bBoundaryFullyCovered = true;
        }
    }
    return true;
}

CCObject* CCFollow::copyWithZone(CCZone* pZone)
{
    CCZone* pNewZone = nullptr;
    CCFollow* pRet = nullptr;
    // A subclass passes its own object in the zone to be filled; otherwise a copy and a temporary
    // zone are made here, and that zone is deleted at the end.
    if (pZone && pZone->m_pCopyObject)
    {
        pRet = (CCFollow*)(pZone->m_pCopyObject);
    }
    else
    {
        pRet = new CCFollow();
        pZone = pNewZone = new CCZone(pRet);
    }
    CCAction::copyWithZone(pZone);
    pRet->m_pobFollowedNode = m_pobFollowedNode;
    pRet->m_bBoundarySet = m_bBoundarySet;
    pRet->m_bBoundaryFullyCovered = m_bBoundaryFullyCovered;
    pRet->m_obHalfScreenSize = m_obHalfScreenSize;
    pRet->m_obFullScreenSize = m_obFullScreenSize;
    pRet->leftBoundary = leftBoundary;
    pRet->rightBoundary = rightBoundary;
    pRet->topBoundary = topBoundary;
    pRet->bottomBoundary = bottomBoundary;
    CC_SAFE_DELETE(pNewZone);
    return pRet;
}

void CCFollow::step(float dt)
{
    CC_UNUSED_PARAM(dt);
    if (!m_pTarget || !m_pobFollowedNode)
    {
        return;
    }
    if (m_bBoundarySet)
    {
        if (m_bBoundaryFullyCovered)
        {
            return;
        }
        // With a half width of 240, a node at x 600 gives -360, while one at 100 gives 140, which
        // is clamped to 0 in the example world.
        CCPoint tempPos = m_obHalfScreenSize - m_pobFollowedNode->getPosition();
        m_pTarget->setPosition(ccp(clampf(tempPos.x, leftBoundary, rightBoundary),
                                   clampf(tempPos.y, bottomBoundary, topBoundary)));
    }
    else
    {
        m_pTarget->setPosition(m_obHalfScreenSize - m_pobFollowedNode->getPosition());
    }
}

bool CCFollow::isDone()
{
    return !m_pobFollowedNode || !m_pobFollowedNode->isRunning();
}

void CCFollow::stop()
{
    m_pTarget = nullptr;
    CCAction::stop();
}

NS_CC_END
