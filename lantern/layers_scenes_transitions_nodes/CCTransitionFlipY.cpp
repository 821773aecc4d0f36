/*
 * Starts the flip once the base onEnter has run, using angles worked out from the stored
 * orientation; the shorter create passes up-over to the longer one.
 */
#include "layers_scenes_transitions_nodes/CCTransitionFlipY.h"

#include "layers_scenes_transitions_nodes/FlipActions.h"

NS_CC_BEGIN

CCTransitionFlipY* CCTransitionFlipY::create(float t, CCScene* s, tOrientation o)
{
    return createTransition<CCTransitionFlipY>(t, s, o);
}

CCTransitionFlipY* CCTransitionFlipY::create(float t, CCScene* s)
{
    return create(t, s, kCCTransitionOrientationUpOver);
}

void CCTransitionFlipY::onEnter()
{
    CCTransitionSceneOriented::onEnter();
    ccStartFlip(this, ccFlipAnglesFor(m_eOrientation, kCCTransitionOrientationUpOver, 90, 90), false);
}

NS_CC_END
