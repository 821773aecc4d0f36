#ifndef LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCTRANSITIONZOOMFLIPX_H
#define LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCTRANSITIONZOOMFLIPX_H

#include "layers_scenes_transitions_nodes/CCTransition.h"

NS_CC_BEGIN

/** A flip about the vertical axis in which the outgoing scene shrinks to half as it turns away and
 *  the incoming one grows back to full size as it turns in. Right-over is the default. */
class CCTransitionZoomFlipX : public CCTransitionSceneOriented
{
public:
    /** Null when the initialisation fails. */
    static CCTransitionZoomFlipX* create(float t, CCScene* s, tOrientation o);
    static CCTransitionZoomFlipX* create(float t, CCScene* s);
    virtual void onEnter() override;
};

NS_CC_END

#endif
