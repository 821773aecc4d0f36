#ifndef LANTERN_ACTIONS_CCSHAKY3D_H
#define LANTERN_ACTIONS_CCSHAKY3D_H

#include "actions/CCGrid3DAction.h"

NS_CC_BEGIN

/** Shakes every vertex by a random offset in [-range, range - 1] each update (nothing for a range of 0 or below). */
class CCShaky3D : public CCGrid3DAction
{
public:
    static CCShaky3D* create(float duration, const CCSize& gridSize, int range, bool shakeZ);
    virtual bool initWithDuration(float duration, const CCSize& gridSize, int range, bool shakeZ);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;

protected:
    int m_nRandrange = 0;
    bool m_bShakeZ = false;
};

NS_CC_END

#endif
