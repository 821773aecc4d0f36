#ifndef LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCTRANSITIONJUMPZOOM_H
#define LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCTRANSITIONJUMPZOOM_H

#include "layers_scenes_transitions_nodes/CCTransition.h"

NS_CC_BEGIN

/** The outgoing scene shrinks to half and jumps out to the left; the incoming scene jumps in
 *  from the right and grows to full size. */
class CCTransitionJumpZoom : public CCTransitionScene
{
public:
    static CCTransitionJumpZoom* create(float t, CCScene* scene);
    virtual void onEnter() override;
};

NS_CC_END

#endif
