#ifndef LANTERN_ACTIONS_CCSHATTEREDTILES3D_H
#define LANTERN_ACTIONS_CCSHATTEREDTILES3D_H

#include "actions/CCTiledGrid3DAction.h"

NS_CC_BEGIN

/** Moves every tile by random offsets within a range at its first update and leaves them
 *  there; once per object, so a second run of the same object leaves the tiles in place. A
 *  range <= 0 displaces nothing. */
class CCShatteredTiles3D : public CCTiledGrid3DAction
{
public:
    using CCTiledGrid3DAction::initWithDuration;

    static CCShatteredTiles3D* create(float duration, const CCSize& gridSize, int nRange, bool bShatterZ);
    virtual bool initWithDuration(float duration, const CCSize& gridSize, int nRange, bool bShatterZ);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;

protected:
    int m_nRandrange = 0;
    bool m_bOnce = false;
    bool m_bShatterZ = false;
};

NS_CC_END

#endif
