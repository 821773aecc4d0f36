#ifndef LANTERN_ACTIONS_CCSPLITCOLS_H
#define LANTERN_ACTIONS_CCSPLITCOLS_H

#include "actions/CCTiledGrid3DAction.h"

NS_CC_BEGIN

/** Slides the columns of a one-row grid out vertically, even columns down and odd columns up,
 *  by the window's height in pixels at the end. */
class CCSplitCols : public CCTiledGrid3DAction
{
public:
    using CCTiledGrid3DAction::initWithDuration;

    static CCSplitCols* create(float duration, unsigned int nCols);
    virtual bool initWithDuration(float duration, unsigned int nCols);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void startWithTarget(CCNode* pTarget) override;
    virtual void update(float time) override;

protected:
    CCSize m_winSize;
};

NS_CC_END

#endif
