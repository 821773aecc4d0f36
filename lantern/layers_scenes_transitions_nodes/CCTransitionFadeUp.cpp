/*
 * Overrides actionWithSize to return CCFadeOutUpTiles, lasting the whole duration, for the
 * inherited onEnter to run.
 */
#include "layers_scenes_transitions_nodes/CCTransitionFadeUp.h"

#include "actions/CCFadeOutUpTiles.h"

NS_CC_BEGIN

CCTransitionFadeUp* CCTransitionFadeUp::create(float t, CCScene* scene)
{
    return createTransition<CCTransitionFadeUp>(t, scene);
}

CCActionInterval* CCTransitionFadeUp::actionWithSize(const CCSize& size)
{
    return CCFadeOutUpTiles::create(m_fDuration, size);
}

NS_CC_END
