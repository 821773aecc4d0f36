#ifndef LANTERN_ACTIONS_CCGRID3DACTION_H
#define LANTERN_ACTIONS_CCGRID3DACTION_H

#include "actions/CCGridAction.h"
#include "ccTypes.h"
#include "effects/CCGrid3D.h"

NS_CC_BEGIN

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

    /** For x in [border, W - border] (outer) and y in [border, H - border] sets the drawn vertex
     *  (x, y) to its undeformed one after f(vertex, x, y) changed it. The target's grid is looked
     *  up once; without a vertex grid f still runs, on zero vertices, and nothing is set. */
    template <typename F>
    void transformVertices(F f, int border = 0)
    {
        CCGrid3D* pGrid = targetGrid();
        const int w = static_cast<int>(m_sGridSize.width);
        const int h = static_cast<int>(m_sGridSize.height);
        for (int x = border; x <= w - border; ++x)
        {
            for (int y = border; y <= h - border; ++y)
            {
                const CCPoint pos(static_cast<float>(x), static_cast<float>(y));
                ccVertex3F v = pGrid ? pGrid->originalVertex(pos) : ccVertex3F{0, 0, 0};
                f(v, x, y);
                if (pGrid)
                {
                    pGrid->setVertex(pos, v);
                }
            }
        }
    }
};

NS_CC_END

#endif
