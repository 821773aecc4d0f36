/*
 * Starts a zooming flip with both camera azimuths fixed at 90 degrees.
 */
#include "layers_scenes_transitions_nodes/CCTransitionZoomFlipY.h"

#include "layers_scenes_transitions_nodes/FlipActions.h"

NS_CC_BEGIN

CCTransitionZoomFlipY* CCTransitionZoomFlipY::create(float t, CCScene* s, tOrientation o)
{
    return createTransition<CCTransitionZoomFlipY>(t, s, o);
}

CCTransitionZoomFlipY* CCTransitionZoomFlipY::create(float t, CCScene* s)
{
    return create(t, s, kCCTransitionOrientationUpOver);
}

void CCTransitionZoomFlipY::onEnter()
{
    CCTransitionSceneOriented::onEnter();
    // Up-over, not right-over, is the forward case here, matching the default that the short
    // create passes.
    ccStartFlip(this, ccFlipAnglesFor(m_eOrientation, kCCTransitionOrientationUpOver, 90, 90), true);
}

NS_CC_END
