/*
 * Declares a slide variant that replaces the stacking order, the starting position and the shared
 * movement; running both scenes, easing and finishing stay with CCTransitionSlideInL.
 */
#ifndef LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCTRANSITIONSLIDEINR_H
#define LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCTRANSITIONSLIDEINR_H

#include "layers_scenes_transitions_nodes/CCTransitionSlideInL.h"

NS_CC_BEGIN

/** Both scenes slide together, the incoming one from the right. */
class CCTransitionSlideInR : public CCTransitionSlideInL
{
public:
    static CCTransitionSlideInR* create(float t, CCScene* scene);
    virtual void sceneOrder() override;
    virtual void initScenes() override;
    virtual CCActionInterval* action() override;
};

NS_CC_END

#endif
