#ifndef LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCTRANSITIONMOVEINL_H
#define LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCTRANSITIONMOVEINL_H

#include "layers_scenes_transitions_nodes/CCTransition.h"

NS_CC_BEGIN

/** The incoming scene moves in from the left over the outgoing one, easing out. */
class CCTransitionMoveInL : public CCTransitionScene, public CCTransitionEaseScene
{
public:
    static CCTransitionMoveInL* create(float t, CCScene* scene);
    virtual void onEnter() override;
    virtual CCActionInterval* easeActionWithAction(CCActionInterval* action) override;
    /** Places the incoming scene at its starting position. */
    virtual void initScenes();
    /** The main movement, a new autoreleased action. */
    virtual CCActionInterval* action();
};

NS_CC_END

#endif
