/*
 * Starts the flip once the base onEnter has run, using angles worked out from the stored
 * orientation; the shorter create passes right-over to the longer one.
 */
#include "layers_scenes_transitions_nodes/CCTransitionFlipX.h"

#include "layers_scenes_transitions_nodes/FlipActions.h"

NS_CC_BEGIN

CCTransitionFlipX* CCTransitionFlipX::create(float t, CCScene* s, tOrientation o)
{
    return createTransition<CCTransitionFlipX>(t, s, o);
}

CCTransitionFlipX* CCTransitionFlipX::create(float t, CCScene* s)
{
    return create(t, s, kCCTransitionOrientationRightOver);
}

void CCTransitionFlipX::onEnter()
{
    CCTransitionSceneOriented::onEnter();
    ccStartFlip(this, ccFlipAnglesFor(m_eOrientation, kCCTransitionOrientationRightOver, 0, 0), false);
}

NS_CC_END
