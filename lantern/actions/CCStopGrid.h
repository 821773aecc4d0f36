#ifndef LANTERN_ACTIONS_CCSTOPGRID_H
#define LANTERN_ACTIONS_CCSTOPGRID_H

#include "actions/CCActionInstant.h"

NS_CC_BEGIN

/** Switches the target's active grid off; the grid stays on the node, inactive. */
class CCStopGrid : public CCActionInstant
{
public:
    static CCStopGrid* create();

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void startWithTarget(CCNode* pTarget) override;
};

NS_CC_END

#endif
