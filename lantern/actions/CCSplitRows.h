#ifndef LANTERN_ACTIONS_CCSPLITROWS_H
#define LANTERN_ACTIONS_CCSPLITROWS_H

#include "actions/CCTiledGrid3DAction.h"

NS_CC_BEGIN

/** Slides the rows of a one-column grid out sideways, even rows to the left and odd rows to the
 *  right, by the window's width in pixels at the end. */
class CCSplitRows : public CCTiledGrid3DAction
{
public:
    using CCTiledGrid3DAction::initWithDuration;

    static CCSplitRows* create(float duration, unsigned int nRows);
    virtual bool initWithDuration(float duration, unsigned int nRows);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void startWithTarget(CCNode* pTarget) override;
    virtual void update(float time) override;

protected:
    CCSize m_winSize;
};

NS_CC_END

#endif
