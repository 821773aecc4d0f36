#ifndef LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCTRANSITIONSLIDEINL_H
#define LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCTRANSITIONSLIDEINL_H

#include "layers_scenes_transitions_nodes/CCTransition.h"

NS_CC_BEGIN

/** Both scenes slide together, the incoming one from the left pushing the outgoing one out. */
class CCTransitionSlideInL : public CCTransitionScene, public CCTransitionEaseScene
{
public:
    static CCTransitionSlideInL* create(float t, CCScene* scene);
    virtual void onEnter() override;
    virtual void sceneOrder() override;
    virtual CCActionInterval* easeActionWithAction(CCActionInterval* action) override;
    virtual void initScenes();
    /** The movement both scenes make, a new autoreleased action. */
    virtual CCActionInterval* action();

protected:
    /** The scenes overlap by half a point while they slide. */
    static constexpr float kSlideOverlap = 0.5f;
};

NS_CC_END

#endif
