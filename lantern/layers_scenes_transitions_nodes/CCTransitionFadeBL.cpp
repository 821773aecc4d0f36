/*
 * Supplies CCFadeOutBLTiles as the tile effect, which the inherited onEnter obtains through
 * actionWithSize, eases and runs.
 */
#include "layers_scenes_transitions_nodes/CCTransitionFadeBL.h"

#include "actions/CCFadeOutBLTiles.h"

NS_CC_BEGIN

CCTransitionFadeBL* CCTransitionFadeBL::create(float t, CCScene* scene)
{
    return createTransition<CCTransitionFadeBL>(t, scene);
}

CCActionInterval* CCTransitionFadeBL::actionWithSize(const CCSize& size)
{
    return CCFadeOutBLTiles::create(m_fDuration, size);
}

NS_CC_END
