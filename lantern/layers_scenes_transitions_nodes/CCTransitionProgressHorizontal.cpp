/*
 * Supplies a full bar timer that changes along x alone, so the image shrinks towards the right
 * edge as the percentage falls.
 */
#include "layers_scenes_transitions_nodes/CCTransitionProgressHorizontal.h"

NS_CC_BEGIN

CCTransitionProgressHorizontal* CCTransitionProgressHorizontal::create(float t, CCScene* scene)
{
    return createTransition<CCTransitionProgressHorizontal>(t, scene);
}

CCProgressTimer* CCTransitionProgressHorizontal::progressTimerNodeWithRenderTexture(CCRenderTexture* texture)
{
    return barTimer(texture, CCPoint(1, 0), CCPoint(1, 0), 100);
}

NS_CC_END
