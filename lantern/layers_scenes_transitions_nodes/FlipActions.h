#ifndef LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_FLIPACTIONS_H
#define LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_FLIPACTIONS_H

#include "layers_scenes_transitions_nodes/CCTransition.h"

NS_CC_BEGIN

/** The camera angles of one flip, in degrees: the incoming camera starts at inAngleZ and turns by
 *  inDeltaZ; the outgoing one starts at 0 and turns by outDeltaZ; the azimuths stay fixed. */
struct ccFlipAngles
{
    float inAngleZ;
    float inDeltaZ;
    float outDeltaZ;
    float inAngleX;
    float outAngleX;
};

/** Start 270 with turns of +90 when the orientation is `forward`, any other value start 90 with
 *  turns of -90. */
ccFlipAngles ccFlipAnglesFor(tOrientation orientation, tOrientation forward, float inAngleX, float outAngleX);

/** Starts a flip from a transition's onEnter: the outgoing scene turns away edge-on over the first
 *  half and hides, the incoming scene shows at half time and turns into place, then the transition
 *  finishes. With zoom the outgoing scene also shrinks to half and the incoming one grows from
 *  half to full. */
void ccStartFlip(CCTransitionScene* transition, const ccFlipAngles& angles, bool zoom);

NS_CC_END

#endif
