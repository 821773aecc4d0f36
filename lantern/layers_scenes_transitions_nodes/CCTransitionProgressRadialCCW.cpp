/*
 * Supplies a full radial timer with the reverse direction off; the inherited set-up runs it from
 * 100 down to 0.
 */
#include "layers_scenes_transitions_nodes/CCTransitionProgressRadialCCW.h"

NS_CC_BEGIN

CCTransitionProgressRadialCCW* CCTransitionProgressRadialCCW::create(float t, CCScene* scene)
{
    return createTransition<CCTransitionProgressRadialCCW>(t, scene);
}

CCProgressTimer* CCTransitionProgressRadialCCW::progressTimerNodeWithRenderTexture(CCRenderTexture* texture)
{
    return radialTimer(texture, false);
}

NS_CC_END
