#ifndef LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCTRANSITIONCROSSFADE_H
#define LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCTRANSITIONCROSSFADE_H

#include "layers_scenes_transitions_nodes/CCTransition.h"

NS_CC_BEGIN

/** Blends a still image of the outgoing scene out over a still image of the incoming one, both
 *  taken when the transition enters. */
class CCTransitionCrossFade : public CCTransitionScene
{
public:
    static CCTransitionCrossFade* create(float t, CCScene* scene);
    virtual void onEnter() override;
    virtual void onExit() override;
    /** The scenes are seen only through their images. */
    virtual void draw() override;
};

NS_CC_END

#endif
