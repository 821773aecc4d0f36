/*
 * Declares a progress variant that replaces just the timer; the inherited set-up captures the
 * outgoing scene and takes the percentage from 100 to 0.
 */
#ifndef LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCTRANSITIONPROGRESSOUTIN_H
#define LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCTRANSITIONPROGRESSOUTIN_H

#include "layers_scenes_transitions_nodes/CCTransitionProgress.h"

NS_CC_BEGIN

/** The outgoing scene's image shrinks away towards the centre. */
class CCTransitionProgressOutIn : public CCTransitionProgress
{
public:
    static CCTransitionProgressOutIn* create(float t, CCScene* scene);
    virtual CCProgressTimer* progressTimerNodeWithRenderTexture(CCRenderTexture* texture) override;
};

NS_CC_END

#endif
