/*
 * Tests tiles by row alone and squeezes them only vertically, while the loop that calls both
 * methods is inherited.
 */
#include "actions/CCFadeOutUpTiles.h"

#include <cmath>

#include "base_nodes/CCNode.h"
#include "effects/CCGridBase.h"

NS_CC_BEGIN

CCFadeOutUpTiles* CCFadeOutUpTiles::create(float duration, const CCSize& gridSize)
{
    return createFade<CCFadeOutUpTiles>(duration, gridSize);
}

CCObject* CCFadeOutUpTiles::copyWithZone(CCZone* pZone)
{
    return copyAs<CCFadeOutUpTiles>(pZone);
}

float CCFadeOutUpTiles::testFunc(const CCSize& pos, float time)
{
    // With 4 rows at time 0.5, n is 2: row 1 gets (1/2)^6, about 0.016, and row 3 stays whole.
    const float n = m_sGridSize.height * time;
    if (n == 0.0f)
    {
        return 1.0f;
    }
    return powf(pos.height / n, 6);
}

void CCFadeOutUpTiles::transformTile(const CCPoint& pos, float distance)
{
    CCGridBase* grid = m_pTarget ? m_pTarget->getGrid() : nullptr;
    if (!grid)
    {
        return;
    }
    ccQuad3 q = originalTile(pos);
    // A step height of 20 at distance 0.5 moves both edges by 5; x is untouched.
    const float b = grid->getStep().y / 2 * (1.0f - distance);
    q.bl.y += b;
    q.br.y += b;
    q.tl.y -= b;
    q.tr.y -= b;
    setTile(pos, q);
}

NS_CC_END
