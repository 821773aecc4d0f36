/*
 * An instant action holding one point, which initWithPosition stores, copyWithZone passes on to
 * the copy and update gives to the target.
 */
#ifndef LANTERN_ACTIONS_CCPLACE_H
#define LANTERN_ACTIONS_CCPLACE_H

#include "actions/CCActionInstant.h"
#include "cocoa/CCGeometry.h"

NS_CC_BEGIN

/** Puts its target at a position. */
class CCPlace : public CCActionInstant
{
public:
    static CCPlace* create(const CCPoint& pos);
    bool initWithPosition(const CCPoint& pos);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;

protected:
    CCPoint m_tPosition;
};

NS_CC_END

#endif
