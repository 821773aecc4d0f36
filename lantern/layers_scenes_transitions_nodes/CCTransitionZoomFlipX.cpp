/*
 * Starts a zooming flip with both camera azimuths at 0.
 */
#include "layers_scenes_transitions_nodes/CCTransitionZoomFlipX.h"

#include "layers_scenes_transitions_nodes/FlipActions.h"

NS_CC_BEGIN

CCTransitionZoomFlipX* CCTransitionZoomFlipX::create(float t, CCScene* s, tOrientation o)
{
    return createTransition<CCTransitionZoomFlipX>(t, s, o);
}

CCTransitionZoomFlipX* CCTransitionZoomFlipX::create(float t, CCScene* s)
{
    return create(t, s, kCCTransitionOrientationRightOver);
}

void CCTransitionZoomFlipX::onEnter()
{
    CCTransitionSceneOriented::onEnter();
    // Right-over turns the incoming camera from 270 to 360, any other orientation from 90 to 0;
    // both end facing front.
    ccStartFlip(this, ccFlipAnglesFor(m_eOrientation, kCCTransitionOrientationRightOver, 0, 0), true);
}

NS_CC_END
