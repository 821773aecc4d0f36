/*
 * Raises the reuse count of the target's active grid. The work is done in startWithTarget, so it
 * happens when the action starts.
 */
#include "actions/CCReuseGrid.h"

#include "actions/ActionHelpers.h"
#include "base_nodes/CCNode.h"
#include "effects/CCGridBase.h"

NS_CC_BEGIN

CCReuseGrid* CCReuseGrid::create(int times)
{
    return ccCreateIfInit<CCReuseGrid>([&](CCReuseGrid* p) { return p->initWithTimes(times); });
}

bool CCReuseGrid::initWithTimes(int times)
{
    m_nTimes = times;
    return true;
}

CCObject* CCReuseGrid::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCReuseGrid> copy(pZone);
    CCActionInstant::copyWithZone(copy.zone());
    copy->initWithTimes(m_nTimes);
    return copy.get();
}

void CCReuseGrid::startWithTarget(CCNode* pTarget)
{
    CCActionInstant::startWithTarget(pTarget);
    CCGridBase* pGrid = pTarget ? pTarget->getGrid() : nullptr;
    // A null target, a node with no grid or an inactive grid is left alone.
    if (pGrid && pGrid->isActive())
    {
        // Adds to what is there: a count of 1 with m_nTimes 2 becomes 3.
        pGrid->setReuseGrid(pGrid->getReuseGrid() + m_nTimes);
    }
}

NS_CC_END
