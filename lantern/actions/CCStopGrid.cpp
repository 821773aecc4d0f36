/*
 * Switches off the grid of the node it is started on, with all the work done at start. A null
 * target, a node without a grid and a grid already inactive are left as they are.
 */
#include "actions/CCStopGrid.h"

#include "actions/ActionHelpers.h"
#include "base_nodes/CCNode.h"
#include "effects/CCGridBase.h"

NS_CC_BEGIN

CCStopGrid* CCStopGrid::create()
{
    CCStopGrid* pAction = new CCStopGrid();
    pAction->autorelease();
    return pAction;
}

CCObject* CCStopGrid::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCStopGrid> copy(pZone);
    CCActionInstant::copyWithZone(copy.zone());
    return copy.get();
}

void CCStopGrid::startWithTarget(CCNode* pTarget)
{
    CCActionInstant::startWithTarget(pTarget);
    CCGridBase* pGrid = pTarget ? pTarget->getGrid() : nullptr;
    if (pGrid && pGrid->isActive())
    {
        pGrid->setActive(false);
    }
}

NS_CC_END
