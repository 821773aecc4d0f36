#ifndef LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCTRANSITIONZOOMFLIPANGULAR_H
#define LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCTRANSITIONZOOMFLIPANGULAR_H

#include "layers_scenes_transitions_nodes/CCTransition.h"

NS_CC_BEGIN

/** A flip about a diagonal axis in which the outgoing scene shrinks to half as it turns away and
 *  the incoming one grows back to full size as it turns in. Right-over is the default. */
class CCTransitionZoomFlipAngular : public CCTransitionSceneOriented
{
public:
    /** Null when the initialisation fails. */
    static CCTransitionZoomFlipAngular* create(float t, CCScene* s, tOrientation o);
    static CCTransitionZoomFlipAngular* create(float t, CCScene* s);
    virtual void onEnter() override;
};

NS_CC_END

#endif
