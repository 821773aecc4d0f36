/*
 * Ties the grid action base to tiled grids: it supplies a new CCTiledGrid3D of the action's size,
 * the size test and the kind test, and gives access to single tiles. Reads and writes of tiles
 * look up the target's current grid through targetGrid on each call, so a grid replaced on the
 * node is picked up at the next call.
 */
#include "actions/CCTiledGrid3DAction.h"

#include "base_nodes/CCNode.h"
#include "cocoa/ccCreateIfInit.h"
#include "effects/CCTiledGrid3D.h"

NS_CC_BEGIN

CCTiledGrid3DAction* CCTiledGrid3DAction::create(float duration, const CCSize& gridSize)
{
    return ccCreateIfInit<CCTiledGrid3DAction>(
        [&](CCTiledGrid3DAction* p) { return p->initWithDuration(duration, gridSize); });
}

CCGridBase* CCTiledGrid3DAction::getGrid()
{
    return CCTiledGrid3D::create(m_sGridSize);
}

bool CCTiledGrid3DAction::fitsGridSize(const CCSize& gridSize) const
{
    return CCTiledGrid3D::fitsGridSize(gridSize);
}

bool CCTiledGrid3DAction::isOwnGridKind(CCGridBase* pGrid) const
{
    return dynamic_cast<CCTiledGrid3D*>(pGrid) != nullptr;
}

CCTiledGrid3D* CCTiledGrid3DAction::targetGrid()
{
    CCGridBase* pGrid = m_pTarget ? m_pTarget->getGrid() : nullptr;
    CCTiledGrid3D* pTiled = dynamic_cast<CCTiledGrid3D*>(pGrid);
    // Having no grid at all passes silently; a grid of another kind is reported, and the caller
    // gets null in both cases.
    if (pGrid && !pTiled)
    {
        reportOtherGridKind("tiled");
    }
    return pTiled;
}

ccQuad3 CCTiledGrid3DAction::originalTile(const CCPoint& pos)
{
    CCTiledGrid3D* pGrid = targetGrid();
    return pGrid ? pGrid->originalTile(pos) : ccQuad3{};
}

void CCTiledGrid3DAction::setTile(const CCPoint& pos, const ccQuad3& coords)
{
    if (CCTiledGrid3D* pGrid = targetGrid())
    {
        pGrid->setTile(pos, coords);
    }
}

NS_CC_END
