#ifndef LANTERN_ACTIONS_EXTRAACTION_H
#define LANTERN_ACTIONS_EXTRAACTION_H

#include "actions/CCFiniteTimeAction.h"

NS_CC_BEGIN

/** An empty action of duration 0: the second half of a one-action sequence. */
class ExtraAction : public CCFiniteTimeAction
{
public:
    static ExtraAction* create();

    /** Always a new ExtraAction, whatever the zone; the tag is not carried. */
    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual ExtraAction* reverse() override;
    virtual void update(float time) override;
    virtual void step(float dt) override;
};

NS_CC_END

#endif
