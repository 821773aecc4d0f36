/*
 * Supplies a full bar timer that changes along y alone, so the image shrinks towards y = 0 as the
 * percentage falls.
 */
#include "layers_scenes_transitions_nodes/CCTransitionProgressVertical.h"

NS_CC_BEGIN

CCTransitionProgressVertical* CCTransitionProgressVertical::create(float t, CCScene* scene)
{
    return createTransition<CCTransitionProgressVertical>(t, scene);
}

CCProgressTimer* CCTransitionProgressVertical::progressTimerNodeWithRenderTexture(CCRenderTexture* texture)
{
    return barTimer(texture, CCPoint(0, 0), CCPoint(0, 1), 100);
}

NS_CC_END
