/*
 * Declares an instant action that shows its target through update and offers a hide action as its
 * reverse.
 */
#ifndef LANTERN_ACTIONS_CCSHOW_H
#define LANTERN_ACTIONS_CCSHOW_H

#include "actions/CCActionInstant.h"

NS_CC_BEGIN

/** Makes its target visible. */
class CCShow : public CCActionInstant
{
public:
    static CCShow* create();

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;
    virtual CCFiniteTimeAction* reverse() override;
};

NS_CC_END

#endif
