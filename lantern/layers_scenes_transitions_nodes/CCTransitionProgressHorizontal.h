/*
 * Declares a progress variant that replaces just the timer; the inherited set-up captures the
 * outgoing scene and runs the percentage from 100 down to 0.
 */
#ifndef LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCTRANSITIONPROGRESSHORIZONTAL_H
#define LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCTRANSITIONPROGRESSHORIZONTAL_H

#include "layers_scenes_transitions_nodes/CCTransitionProgress.h"

NS_CC_BEGIN

/** The outgoing scene's image is wiped away horizontally. */
class CCTransitionProgressHorizontal : public CCTransitionProgress
{
public:
    static CCTransitionProgressHorizontal* create(float t, CCScene* scene);
    virtual CCProgressTimer* progressTimerNodeWithRenderTexture(CCRenderTexture* texture) override;
};

NS_CC_END

#endif
