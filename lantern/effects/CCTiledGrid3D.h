#ifndef LANTERN_EFFECTS_CCTILEDGRID3D_H
#define LANTERN_EFFECTS_CCTILEDGRID3D_H

#include "ccTypes.h"
#include "effects/GridMesh.h"

NS_CC_BEGIN

/** W x H independent quads, stored column by column: the tile at (x, y) is number x * H + y. */
class CCTiledGrid3D : public GridMesh<ccQuad3>
{
public:
    CCTiledGrid3D();
    virtual ~CCTiledGrid3D();

    /** Null when the grid cannot be built (see CCGridBase::initWithSize). */
    static CCTiledGrid3D* create(const CCSize& gridSize);

    /** The undeformed quad of the tile at whole grid coordinates; zero (after the report) outside
     *  the grid. */
    ccQuad3 originalTile(const CCPoint& pos);
    /** The drawn quad of the tile at whole grid coordinates; zero (after the report) outside the
     *  grid. */
    ccQuad3 tile(const CCPoint& pos);
    /** Sets the drawn quad of the tile; nothing (after the report) outside the grid. */
    void setTile(const CCPoint& pos, const ccQuad3& coords);

    virtual void calculateVertexPoints() override;

    /** Whether 16-bit indices can address that many tiles: whole sides of at least 1 and
     *  W x H <= 16,384. */
    static bool fitsGridSize(const CCSize& gridSize);

protected:
    virtual bool acceptsGridSize(const CCSize& gridSize) const override;
};

NS_CC_END

#endif
