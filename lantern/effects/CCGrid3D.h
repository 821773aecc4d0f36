#ifndef LANTERN_EFFECTS_CCGRID3D_H
#define LANTERN_EFFECTS_CCGRID3D_H

#include "ccTypes.h"
#include "effects/GridMesh.h"

NS_CC_BEGIN

/** A continuous mesh of (W + 1) x (H + 1) shared vertices, stored column by column: the vertex
 *  at (x, y) is number x * (H + 1) + y. */
class CCGrid3D : public GridMesh<ccVertex3F>
{
public:
    CCGrid3D();
    virtual ~CCGrid3D();

    /** Null when the grid cannot be built (see CCGridBase::initWithSize). */
    static CCGrid3D* create(const CCSize& gridSize);

    /** The undeformed vertex at whole grid coordinates; zero (after the report) outside the grid. */
    ccVertex3F originalVertex(const CCPoint& pos);
    /** Sets the drawn vertex; nothing (after the report) outside the grid. */
    void setVertex(const CCPoint& pos, const ccVertex3F& vertex);

    virtual void calculateVertexPoints() override;

    /** Whether 16-bit indices can address a mesh of that many cells: whole sides of at least 1
     *  and (W + 1)(H + 1) <= 65,536. */
    static bool fitsGridSize(const CCSize& gridSize);

protected:
    virtual bool acceptsGridSize(const CCSize& gridSize) const override;
};

NS_CC_END

#endif
