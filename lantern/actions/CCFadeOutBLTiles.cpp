/*
 * Supplies the distance test for a fade whose per-tile loop and shrinking are inherited from
 * CCFadeOutTRTiles.
 */
#include "actions/CCFadeOutBLTiles.h"

#include <cmath>

NS_CC_BEGIN

CCFadeOutBLTiles* CCFadeOutBLTiles::create(float duration, const CCSize& gridSize)
{
    return createFade<CCFadeOutBLTiles>(duration, gridSize);
}

CCObject* CCFadeOutBLTiles::copyWithZone(CCZone* pZone)
{
    return copyAs<CCFadeOutBLTiles>(pZone);
}

float CCFadeOutBLTiles::testFunc(const CCSize& pos, float time)
{
    // On a 4 x 4 grid at time 0.5 the front sum is 4, so tile (3,3) gets (4/6)^6, about 0.09.
    const CCPoint n(m_sGridSize.width * (1.0f - time), m_sGridSize.height * (1.0f - time));
    if (pos.width + pos.height == 0.0f)
    {
        return 1.0f;
    }
    return powf((n.x + n.y) / (pos.width + pos.height), 6);
}

NS_CC_END
