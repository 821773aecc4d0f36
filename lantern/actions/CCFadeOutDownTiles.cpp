/*
 * Supplies only a row test; the tile loop and the vertical shrinking are inherited.
 */
#include "actions/CCFadeOutDownTiles.h"

#include <cmath>

NS_CC_BEGIN

CCFadeOutDownTiles* CCFadeOutDownTiles::create(float duration, const CCSize& gridSize)
{
    return createFade<CCFadeOutDownTiles>(duration, gridSize);
}

CCObject* CCFadeOutDownTiles::copyWithZone(CCZone* pZone)
{
    return copyAs<CCFadeOutDownTiles>(pZone);
}

float CCFadeOutDownTiles::testFunc(const CCSize& pos, float time)
{
    // With 4 rows at time 0.5, n is 2: row 3 gets (2/3)^6, about 0.09, while row 1 gets 64 and
    // stays whole.
    const float n = m_sGridSize.height * (1.0f - time);
    if (pos.height == 0.0f)
    {
        return 1.0f;
    }
    return powf(n / pos.height, 6);
}

NS_CC_END
