/*
 * Ties a grid action to vertex grids: it builds one at start and gives effects access to the
 * target's vertices. Both vertex calls look the grid up afresh through targetGrid, so with a
 * missing target or another grid kind, reads give zero and writes are dropped.
 */
#include "actions/CCGrid3DAction.h"

#include "base_nodes/CCNode.h"
#include "effects/CCGrid3D.h"

NS_CC_BEGIN

CCGridBase* CCGrid3DAction::getGrid()
{
    return CCGrid3D::create(m_sGridSize);
}

bool CCGrid3DAction::fitsGridSize(const CCSize& gridSize) const
{
    return CCGrid3D::fitsGridSize(gridSize);
}

bool CCGrid3DAction::isOwnGridKind(CCGridBase* pGrid) const
{
    return dynamic_cast<CCGrid3D*>(pGrid) != nullptr;
}

CCGrid3D* CCGrid3DAction::targetGrid()
{
    CCGridBase* pGrid = m_pTarget ? m_pTarget->getGrid() : nullptr;
    CCGrid3D* pGrid3D = dynamic_cast<CCGrid3D*>(pGrid);
    // A target with no grid at all passes silently; only a grid of another kind is reported.
    if (pGrid && !pGrid3D)
    {
        reportOtherGridKind("vertex");
    }
    return pGrid3D;
}

ccVertex3F CCGrid3DAction::originalVertex(const CCPoint& pos)
{
    CCGrid3D* pGrid = targetGrid();
    return pGrid ? pGrid->originalVertex(pos) : ccVertex3F{0, 0, 0};
}

void CCGrid3DAction::setVertex(const CCPoint& pos, const ccVertex3F& vertex)
{
    if (CCGrid3D* pGrid = targetGrid())
    {
        pGrid->setVertex(pos, vertex);
    }
}

NS_CC_END
