/*
 * Gives a node a grid when the action starts and leaves the deforming to the update of subclasses.
 * The size is checked once, at initialisation. startWithTarget then either takes over a grid
 * marked for reuse or switches off the old one and installs what getGrid returns. Subclasses steer
 * this through fitsGridSize, isOwnGridKind and getGrid.
 */
#include "actions/CCGridAction.h"

#include "actions/ActionHelpers.h"
#include "actions/CCReverseTime.h"
#include "base_nodes/CCNode.h"
#include "effects/CCGridBase.h"
#include "platform/CCCommon.h"

NS_CC_BEGIN

bool CCGridAction::initWithDuration(float duration, const CCSize& gridSize)
{
    // The check is virtual, so a subclass's own limit applies here, before the action has changed
    // any member.
    if (!fitsGridSize(gridSize))
    {
        CCLog("CCGridAction: grid size %g x %g is not whole, at least 1 and within the index limit",
              gridSize.width, gridSize.height);
        return false;
    }
    if (!CCActionInterval::initWithDuration(duration))
    {
        return false;
    }
    m_sGridSize = gridSize;
    return true;
}

bool CCGridAction::fitsGridSize(const CCSize& gridSize) const
{
    return CCGridBase::isWholeSize(gridSize);
}

bool CCGridAction::isOwnGridKind(CCGridBase* pGrid) const
{
    CC_UNUSED_PARAM(pGrid);
    return true;
}

CCGridBase* CCGridAction::getGrid()
{
    CCAssert(false, "CCGridAction::getGrid: a plain grid action makes no grid; a 3D or tiled grid action does");
    return nullptr;
}

CCObject* CCGridAction::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCGridAction> copy(pZone);
    CCActionInterval::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, m_sGridSize);
    return copy.get();
}

void CCGridAction::startWithTarget(CCNode* pTarget)
{
    CCActionInterval::startWithTarget(pTarget);
    // Cleared at each start, so a rerun on another node can report a mismatch again.
    m_bGridKindReported = false;
    if (!pTarget)
    {
        return;
    }
    CCGridBase* pOld = pTarget->getGrid();
    if (pOld && pOld->getReuseGrid() > 0)
    {
        // Size and kind must both match, because effects address the grid by m_sGridSize: a 10 x
        // 10 action on an 8 x 8 grid would reach for positions that grid does not have.
        if (pOld->isActive() && pOld->getGridSize().width == m_sGridSize.width &&
            pOld->getGridSize().height == m_sGridSize.height && isOwnGridKind(pOld))
        {
            pOld->reuse();
            return;
        }
        // A grid that cannot be taken over is replaced by a fresh one.
        CCAssert(false,
                 "CCGridAction: the node's reused grid is inactive or of another size or kind; a new grid replaces it");
    }
    if (pOld && pOld->isActive())
    {
        pOld->setActive(false);
    }
    CCGridBase* pGrid = getGrid();
    // getGrid may return null; the node is then handed null and the activation below is skipped.
    pTarget->setGrid(pGrid);
    if (pGrid)
    {
        pGrid->setActive(true);
    }
}

CCActionInterval* CCGridAction::reverse()
{
    return CCReverseTime::create(this);
}

void CCGridAction::reportOtherGridKind(const char* kind)
{
    if (!m_bGridKindReported)
    {
        m_bGridKindReported = true;
        CCLog("CCGridAction: the target's grid is not a %s grid; the effect does nothing", kind);
    }
}

NS_CC_END
