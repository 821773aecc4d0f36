/*
 * Supplies a full bar timer centred on the image and changing along both axes, so the falling
 * percentage closes it inwards.
 */
#include "layers_scenes_transitions_nodes/CCTransitionProgressOutIn.h"

NS_CC_BEGIN

CCTransitionProgressOutIn* CCTransitionProgressOutIn::create(float t, CCScene* scene)
{
    return createTransition<CCTransitionProgressOutIn>(t, scene);
}

CCProgressTimer* CCTransitionProgressOutIn::progressTimerNodeWithRenderTexture(CCRenderTexture* texture)
{
    return barTimer(texture, CCPoint(0.5f, 0.5f), CCPoint(1, 1), 100);
}

NS_CC_END
