/*
 * Supplies a full radial timer with the reverse direction on; the inherited set-up runs it from
 * 100 down to 0.
 */
#include "layers_scenes_transitions_nodes/CCTransitionProgressRadialCW.h"

NS_CC_BEGIN

CCTransitionProgressRadialCW* CCTransitionProgressRadialCW::create(float t, CCScene* scene)
{
    return createTransition<CCTransitionProgressRadialCW>(t, scene);
}

CCProgressTimer* CCTransitionProgressRadialCW::progressTimerNodeWithRenderTexture(CCRenderTexture* texture)
{
    return radialTimer(texture, true);
}

NS_CC_END
