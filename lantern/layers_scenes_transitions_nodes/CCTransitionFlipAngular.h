#ifndef LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCTRANSITIONFLIPANGULAR_H
#define LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCTRANSITIONFLIPANGULAR_H

#include "layers_scenes_transitions_nodes/CCTransition.h"

NS_CC_BEGIN

/** Flips the scenes about a diagonal axis: the outgoing scene turns away, then the incoming one
 *  turns in. Right-over is the default. */
class CCTransitionFlipAngular : public CCTransitionSceneOriented
{
public:
    /** Null when the initialisation fails. */
    static CCTransitionFlipAngular* create(float t, CCScene* s, tOrientation o);
    static CCTransitionFlipAngular* create(float t, CCScene* s);
    virtual void onEnter() override;
};

NS_CC_END

#endif
