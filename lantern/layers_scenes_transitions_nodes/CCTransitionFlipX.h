#ifndef LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCTRANSITIONFLIPX_H
#define LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCTRANSITIONFLIPX_H

#include "layers_scenes_transitions_nodes/CCTransition.h"

NS_CC_BEGIN

/** Flips the scenes about the vertical axis: the outgoing scene turns away, then the incoming one
 *  turns in. Right-over is the default. */
class CCTransitionFlipX : public CCTransitionSceneOriented
{
public:
    /** Null when the initialisation fails. */
    static CCTransitionFlipX* create(float t, CCScene* s, tOrientation o);
    static CCTransitionFlipX* create(float t, CCScene* s);
    virtual void onEnter() override;
};

NS_CC_END

#endif
