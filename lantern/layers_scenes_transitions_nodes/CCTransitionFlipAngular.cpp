/*
 * Starts a flip between the scenes on entry, with angles chosen by orientation; right over is the
 * default and shares its value, 1, with down over, so both give the same angles.
 */
#include "layers_scenes_transitions_nodes/CCTransitionFlipAngular.h"

#include "layers_scenes_transitions_nodes/FlipActions.h"

NS_CC_BEGIN

CCTransitionFlipAngular* CCTransitionFlipAngular::create(float t, CCScene* s, tOrientation o)
{
    return createTransition<CCTransitionFlipAngular>(t, s, o);
}

CCTransitionFlipAngular* CCTransitionFlipAngular::create(float t, CCScene* s)
{
    return create(t, s, kCCTransitionOrientationRightOver);
}

void CCTransitionFlipAngular::onEnter()
{
    CCTransitionSceneOriented::onEnter();
    ccStartFlip(this, ccFlipAnglesFor(m_eOrientation, kCCTransitionOrientationRightOver, -45, 45), false);
}

NS_CC_END
