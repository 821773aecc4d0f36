#ifndef LANTERN_ACTIONS_CCGRIDACTION_H
#define LANTERN_ACTIONS_CCGRIDACTION_H

#include "actions/CCActionInterval.h"
#include "cocoa/CCGeometry.h"

NS_CC_BEGIN

class CCGridBase;

/** An interval action that gives its target a grid when it starts and deforms it in update.
 *  The grid belongs to the node: ending the action leaves it drawn in its last shape. */
class CCGridAction : public CCActionInterval
{
public:
    CCGridAction() : m_bGridKindReported(false) {}

    using CCActionInterval::initWithDuration;
    /** False unless both sides are whole, at least 1 and within what the grid kind can index. */
    virtual bool initWithDuration(float duration, const CCSize& gridSize);
    /** A new grid of the action's kind and size; the base has none (reported). */
    virtual CCGridBase* getGrid();

    const CCSize& getGridSize() const { return m_sGridSize; }

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    /** Reuses the target's grid when it asks for that, else gives the target a new active grid
     *  (none when it cannot be built: the effect then does nothing). */
    virtual void startWithTarget(CCNode* pTarget) override;
    /** The action played backwards in time. */
    virtual CCActionInterval* reverse() override;

protected:
    /** Whether the grid kind can index that size; the base takes any whole size. */
    virtual bool fitsGridSize(const CCSize& gridSize) const;
    /** Whether the grid is of the action's kind; the base takes any. */
    virtual bool isOwnGridKind(CCGridBase* pGrid) const;
    /** Reports, once per start, that the target's grid is of another kind than the action's. */
    void reportOtherGridKind(const char* kind);

    CCSize m_sGridSize;
    bool m_bGridKindReported;
};

NS_CC_END

#endif
