/*
 * Swaps in CCFadeOutDownTiles through actionWithSize; the entry, easing and draw order all come
 * from CCTransitionFadeTR.
 */
#include "layers_scenes_transitions_nodes/CCTransitionFadeDown.h"

#include "actions/CCFadeOutDownTiles.h"

NS_CC_BEGIN

CCTransitionFadeDown* CCTransitionFadeDown::create(float t, CCScene* scene)
{
    return createTransition<CCTransitionFadeDown>(t, scene);
}

CCActionInterval* CCTransitionFadeDown::actionWithSize(const CCSize& size)
{
    return CCFadeOutDownTiles::create(m_fDuration, size);
}

NS_CC_END
