/*
 * Splits a grid into rows that slide apart as the action advances. The row count is stored as the
 * height of a grid one tile wide, where a copy reads it back.
 */
#include "actions/CCSplitRows.h"

#include "CCDirector.h"
#include "actions/ActionHelpers.h"
#include "actions/TileHelpers.h"

NS_CC_BEGIN

CCSplitRows* CCSplitRows::create(float duration, unsigned int nRows)
{
    return ccCreateIfInit<CCSplitRows>([&](CCSplitRows* p) { return p->initWithDuration(duration, nRows); });
}

bool CCSplitRows::initWithDuration(float duration, unsigned int nRows)
{
    return CCTiledGrid3DAction::initWithDuration(duration, CCSize(1, static_cast<float>(nRows)));
}

CCObject* CCSplitRows::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCSplitRows> copy(pZone);
    CCTiledGrid3DAction::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, static_cast<unsigned int>(m_sGridSize.height));
    return copy.get();
}

void CCSplitRows::startWithTarget(CCNode* pTarget)
{
    CCTiledGrid3DAction::startWithTarget(pTarget);
    m_winSize = CCDirector::sharedDirector()->getWinSizeInPixels();
}

void CCSplitRows::update(float time)
{
    // The distance grows in step with the time: at 0.5 and a window 800 pixels wide it is 400. The
    // false flag selects rows, where the column version passes true.
    ccSplitTiles(*this, m_sGridSize, false, m_winSize.width * time);
}

NS_CC_END
