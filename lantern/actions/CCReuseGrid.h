#ifndef LANTERN_ACTIONS_CCREUSEGRID_H
#define LANTERN_ACTIONS_CCREUSEGRID_H

#include "actions/CCActionInstant.h"

NS_CC_BEGIN

/** Lets the next grid actions of the same size on the target start from its active grid's
 *  deformed shape: adds times to the grid's reuse count. */
class CCReuseGrid : public CCActionInstant
{
public:
    CCReuseGrid() : m_nTimes(0) {}

    static CCReuseGrid* create(int times);
    bool initWithTimes(int times);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void startWithTarget(CCNode* pTarget) override;

protected:
    int m_nTimes;
};

NS_CC_END

#endif
