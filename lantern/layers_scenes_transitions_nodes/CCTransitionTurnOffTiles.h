#ifndef LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCTRANSITIONTURNOFFTILES_H
#define LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCTRANSITIONTURNOFFTILES_H

#include "layers_scenes_transitions_nodes/CCTransition.h"

NS_CC_BEGIN

/** The outgoing scene's tiles turn off in a fixed shuffled order, uncovering the incoming one. */
class CCTransitionTurnOffTiles : public CCTransitionScene, public CCTransitionEaseScene
{
public:
    static CCTransitionTurnOffTiles* create(float t, CCScene* scene);
    virtual void onEnter() override;
    /** The outgoing scene, which carries the tiles, is drawn on top. */
    virtual void sceneOrder() override;
    virtual CCActionInterval* easeActionWithAction(CCActionInterval* action) override;
};

NS_CC_END

#endif
