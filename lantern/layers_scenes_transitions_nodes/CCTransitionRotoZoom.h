#ifndef LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCTRANSITIONROTOZOOM_H
#define LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCTRANSITIONROTOZOOM_H

#include "layers_scenes_transitions_nodes/CCTransition.h"

NS_CC_BEGIN

/** The outgoing scene shrinks away turning twice; then the incoming scene grows back unwinding. */
class CCTransitionRotoZoom : public CCTransitionScene
{
public:
    static CCTransitionRotoZoom* create(float t, CCScene* scene);
    virtual void onEnter() override;
};

NS_CC_END

#endif
