#ifndef LANTERN_ACTIONS_CCGRID3DACTION_H
#define LANTERN_ACTIONS_CCGRID3DACTION_H

#include "actions/CCGridAction.h"
#include "ccTypes.h"

NS_CC_BEGIN

class CCGrid3D;

/** A grid action on a vertex grid (CCGrid3D). */
class CCGrid3DAction : public CCGridAction
{
public:
    virtual CCGridBase* getGrid() override;

    /** The undeformed vertex of the target's grid; zero when the target has no vertex grid. */
    ccVertex3F originalVertex(const CCPoint& pos);
    /** Sets a drawn vertex of the target's grid; nothing when the target has no vertex grid. */
    void setVertex(const CCPoint& pos, const ccVertex3F& vertex);

protected:
    virtual bool fitsGridSize(const CCSize& gridSize) const override;
    virtual bool isOwnGridKind(CCGridBase* pGrid) const override;
    /** The target's grid when it is a vertex grid (another kind is reported once per start). */
    CCGrid3D* targetGrid();
};

NS_CC_END

#endif
