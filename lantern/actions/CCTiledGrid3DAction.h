#ifndef LANTERN_ACTIONS_CCTILEDGRID3DACTION_H
#define LANTERN_ACTIONS_CCTILEDGRID3DACTION_H

#include "actions/CCGridAction.h"
#include "ccTypes.h"

NS_CC_BEGIN

class CCTiledGrid3D;

/** A grid action on a tiled grid (CCTiledGrid3D). */
class CCTiledGrid3DAction : public CCGridAction
{
public:
    /** Null when the duration or grid size is refused. */
    static CCTiledGrid3DAction* create(float duration, const CCSize& gridSize);

    virtual CCGridBase* getGrid() override;

    /** The undeformed quad of a tile of the target's grid; zero when the target has no tiled grid. */
    ccQuad3 originalTile(const CCPoint& pos);
    /** Sets the drawn quad of a tile of the target's grid; nothing when the target has no tiled grid. */
    void setTile(const CCPoint& pos, const ccQuad3& coords);

protected:
    virtual bool fitsGridSize(const CCSize& gridSize) const override;
    virtual bool isOwnGridKind(CCGridBase* pGrid) const override;
    /** The target's grid when it is a tiled grid (another kind is reported once per start). */
    CCTiledGrid3D* targetGrid();
};

NS_CC_END

#endif
