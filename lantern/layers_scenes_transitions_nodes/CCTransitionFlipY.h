#ifndef LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCTRANSITIONFLIPY_H
#define LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCTRANSITIONFLIPY_H

#include "layers_scenes_transitions_nodes/CCTransition.h"

NS_CC_BEGIN

/** Flips the scenes about the horizontal axis: the outgoing scene turns away, then the incoming one
 *  turns in. Up-over is the default. */
class CCTransitionFlipY : public CCTransitionSceneOriented
{
public:
    /** Null when the initialisation fails. */
    static CCTransitionFlipY* create(float t, CCScene* s, tOrientation o);
    static CCTransitionFlipY* create(float t, CCScene* s);
    virtual void onEnter() override;
};

NS_CC_END

#endif
