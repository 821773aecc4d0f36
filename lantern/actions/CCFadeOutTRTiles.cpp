/*
 * Recomputes the whole tile grid on each update. The virtual testFunc turns position and time into
 * a distance, and update uses it to hide, shrink or restore the tile. Subclasses change the
 * direction by overriding testFunc, and the shape of the shrinking by overriding transformTile.
 */
#include "actions/CCFadeOutTRTiles.h"

#include <cmath>

#include "actions/TileHelpers.h"
#include "base_nodes/CCNode.h"
#include "effects/CCGridBase.h"

NS_CC_BEGIN

CCFadeOutTRTiles* CCFadeOutTRTiles::create(float duration, const CCSize& gridSize)
{
    return createFade<CCFadeOutTRTiles>(duration, gridSize);
}

CCObject* CCFadeOutTRTiles::copyWithZone(CCZone* pZone)
{
    return copyAs<CCFadeOutTRTiles>(pZone);
}

float CCFadeOutTRTiles::testFunc(const CCSize& pos, float time)
{
    const CCPoint n(m_sGridSize.width * time, m_sGridSize.height * time);
    // At time 0 the front sum is 0; returning 1 avoids the division and keeps tiles whole.
    if (n.x + n.y == 0.0f)
    {
        return 1.0f;
    }
    // On a 4 x 4 grid at time 0.5, tile (1,1) gets (2/4)^6, about 0.016, and (3,3) about 11.4.
    return powf((pos.width + pos.height) / (n.x + n.y), 6);
}

void CCFadeOutTRTiles::turnOnTile(const CCPoint& pos)
{
    setTile(pos, originalTile(pos));
}

void CCFadeOutTRTiles::turnOffTile(const CCPoint& pos)
{
    setTile(pos, ccQuad3());
}

void CCFadeOutTRTiles::transformTile(const CCPoint& pos, float distance)
{
    CCGridBase* grid = m_pTarget ? m_pTarget->getGrid() : nullptr;
    if (!grid)
    {
        return;
    }
    // Starting from the original tile keeps the shrinking from adding up over updates.
    ccQuad3 q = originalTile(pos);
    const CCPoint& step = grid->getStep();
    // With a step of 20 and distance 0.5, each side moves in by 5, leaving a width of 10.
    const float a = step.x / 2 * (1.0f - distance);
    const float b = step.y / 2 * (1.0f - distance);
    q.bl.x += a;
    q.bl.y += b;
    q.br.x -= a;
    q.br.y += b;
    q.tl.x += a;
    q.tl.y -= b;
    q.tr.x -= a;
    q.tr.y -= b;
    setTile(pos, q);
}

void CCFadeOutTRTiles::update(float time)
{
    ccForEachTile(m_sGridSize, [&](const CCPoint& pos) {
        const float distance = testFunc(CCSize(pos.x, pos.y), time);
        if (distance == 0.0f)
        {
            turnOffTile(pos);
        }
        else if (distance < 1.0f)
        {
            transformTile(pos, distance);
        }
        else
        {
            turnOnTile(pos);
        }
    });
}

NS_CC_END
