#ifndef LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCTRANSITIONFADETR_H
#define LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCTRANSITIONFADETR_H

#include "layers_scenes_transitions_nodes/CCTransition.h"

NS_CC_BEGIN

/** The outgoing scene's tiles fade out towards the top right, uncovering the incoming one. */
class CCTransitionFadeTR : public CCTransitionScene, public CCTransitionEaseScene
{
public:
    static CCTransitionFadeTR* create(float t, CCScene* scene);
    virtual void onEnter() override;
    /** The outgoing scene, which carries the tiles, is drawn on top. */
    virtual void sceneOrder() override;
    virtual CCActionInterval* easeActionWithAction(CCActionInterval* action) override;
    /** The fading effect over the whole duration on a grid of that size. */
    virtual CCActionInterval* actionWithSize(const CCSize& size);
};

NS_CC_END

#endif
