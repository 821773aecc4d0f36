#ifndef LANTERN_ACTIONS_CCSHAKYTILES3D_H
#define LANTERN_ACTIONS_CCSHAKYTILES3D_H

#include "actions/CCTiledGrid3DAction.h"

NS_CC_BEGIN

/** Jitters every tile anew each frame by random offsets within a range (x and y, and z when
 *  asked). A range <= 0 leaves the tiles in place. */
class CCShakyTiles3D : public CCTiledGrid3DAction
{
public:
    using CCTiledGrid3DAction::initWithDuration;

    static CCShakyTiles3D* create(float duration, const CCSize& gridSize, int nRange, bool bShakeZ);
    virtual bool initWithDuration(float duration, const CCSize& gridSize, int nRange, bool bShakeZ);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;

protected:
    int m_nRandrange = 0;
    bool m_bShakeZ = false;
};

NS_CC_END

#endif
