#ifndef LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCTRANSITIONSHRINKGROW_H
#define LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCTRANSITIONSHRINKGROW_H

#include "layers_scenes_transitions_nodes/CCTransition.h"

NS_CC_BEGIN

/** The outgoing scene shrinks towards one third of the width while the incoming one grows from
 *  two thirds, both easing out. */
class CCTransitionShrinkGrow : public CCTransitionScene, public CCTransitionEaseScene
{
public:
    static CCTransitionShrinkGrow* create(float t, CCScene* scene);
    virtual void onEnter() override;
    virtual CCActionInterval* easeActionWithAction(CCActionInterval* action) override;
};

NS_CC_END

#endif
