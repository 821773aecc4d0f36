/*
 * Splits a grid into columns that slide apart as the action advances. The column count is stored
 * as the grid's width, where a copy reads it back, and update gives ccSplitTiles a distance that
 * grows with the time.
 */
#include "actions/CCSplitCols.h"

#include "CCDirector.h"
#include "actions/ActionHelpers.h"
#include "actions/TileHelpers.h"

NS_CC_BEGIN

CCSplitCols* CCSplitCols::create(float duration, unsigned int nCols)
{
    return ccCreateIfInit<CCSplitCols>([&](CCSplitCols* p) { return p->initWithDuration(duration, nCols); });
}

bool CCSplitCols::initWithDuration(float duration, unsigned int nCols)
{
    return CCTiledGrid3DAction::initWithDuration(duration, CCSize(static_cast<float>(nCols), 1));
}

CCObject* CCSplitCols::copyWithZone(CCZone* pZone)
{
    ActionCopy<CCSplitCols> copy(pZone);
    CCTiledGrid3DAction::copyWithZone(copy.zone());
    copy->initWithDuration(m_fDuration, static_cast<unsigned int>(m_sGridSize.width));
    return copy.get();
}

void CCSplitCols::startWithTarget(CCNode* pTarget)
{
    CCTiledGrid3DAction::startWithTarget(pTarget);
    // Read at each start, so a later run picks up the window size of that moment.
    m_winSize = CCDirector::sharedDirector()->getWinSizeInPixels();
}

void CCSplitCols::update(float time)
{
    ccSplitTiles(*this, m_sGridSize, true, m_winSize.height * time);
}

NS_CC_END
