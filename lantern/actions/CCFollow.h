#ifndef LANTERN_ACTIONS_CCFOLLOW_H
#define LANTERN_ACTIONS_CCFOLLOW_H

#include "actions/CCAction.h"
#include "cocoa/CCGeometry.h"

NS_CC_BEGIN

/** Moves its target so that the followed node stays in the middle of the screen,
 *  optionally kept inside a world rectangle. */
class CCFollow : public CCAction
{
public:
    CCFollow();
    virtual ~CCFollow();

    /** A rectangle equal to CCRectZero sets no boundary. */
    static CCFollow* create(CCNode* pFollowedNode, const CCRect& rect = CCRectZero);
    bool initWithTarget(CCNode* pFollowedNode, const CCRect& rect = CCRectZero);

    bool isBoundarySet() const { return m_bBoundarySet; }
    /** Recomputes nothing. */
    void setBoudarySet(bool bValue) { m_bBoundarySet = bValue; }

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void step(float dt) override;
    virtual bool isDone() override;
    virtual void stop() override;

    float leftBoundary;
    float rightBoundary;
    float topBoundary;
    float bottomBoundary;

protected:
    /** Weak: the follow ends when the followed node does. */
    CCWeakRef<CCNode> m_pobFollowedNode;
    bool m_bBoundarySet;
    bool m_bBoundaryFullyCovered;
    CCPoint m_obHalfScreenSize;
    CCPoint m_obFullScreenSize;
};

NS_CC_END

#endif
