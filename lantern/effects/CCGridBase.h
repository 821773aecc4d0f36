#ifndef LANTERN_EFFECTS_CCGRIDBASE_H
#define LANTERN_EFFECTS_CCGRIDBASE_H

#include "cocoa/CCObject.h"

NS_CC_BEGIN

class CCNode;

/** Base of the grids a node draws itself through while the grid is active. */
class CCGridBase : public CCObject
{
public:
    CCGridBase() : m_bActive(false) {}
    virtual ~CCGridBase() {}

    bool isActive() const { return m_bActive; }
    virtual void setActive(bool bActive) { m_bActive = bActive; }

    /** Starts rendering into the grid's texture (the grids themselves do the work). */
    virtual void beforeDraw() {}
    /** Ends rendering into the texture and draws the grid for the node. */
    virtual void afterDraw(CCNode* pTarget) { CC_UNUSED_PARAM(pTarget); }

protected:
    bool m_bActive;
};

NS_CC_END

#endif
