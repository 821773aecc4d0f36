/*
 * Starts a zooming flip whose cameras keep opposite azimuths, -45 degrees for the incoming scene
 * and 45 for the outgoing one.
 */
#include "layers_scenes_transitions_nodes/CCTransitionZoomFlipAngular.h"

#include "layers_scenes_transitions_nodes/FlipActions.h"

NS_CC_BEGIN

CCTransitionZoomFlipAngular* CCTransitionZoomFlipAngular::create(float t, CCScene* s, tOrientation o)
{
    return createTransition<CCTransitionZoomFlipAngular>(t, s, o);
}

CCTransitionZoomFlipAngular* CCTransitionZoomFlipAngular::create(float t, CCScene* s)
{
    return create(t, s, kCCTransitionOrientationRightOver);
}

void CCTransitionZoomFlipAngular::onEnter()
{
    CCTransitionSceneOriented::onEnter();
    // Right-over is the forward case, so any other orientation turns the opposite way.
    ccStartFlip(this, ccFlipAnglesFor(m_eOrientation, kCCTransitionOrientationRightOver, -45, 45), true);
}

NS_CC_END
