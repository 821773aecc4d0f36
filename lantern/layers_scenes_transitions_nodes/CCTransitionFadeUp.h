/*
 * Declares a variant of CCTransitionFadeTR that replaces only the effect, since the base reaches
 * actionWithSize by a virtual call.
 */
#ifndef LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCTRANSITIONFADEUP_H
#define LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCTRANSITIONFADEUP_H

#include "layers_scenes_transitions_nodes/CCTransitionFadeTR.h"

NS_CC_BEGIN

/** The outgoing scene's tiles fade out upwards. */
class CCTransitionFadeUp : public CCTransitionFadeTR
{
public:
    static CCTransitionFadeUp* create(float t, CCScene* scene);
    virtual CCActionInterval* actionWithSize(const CCSize& size) override;
};

NS_CC_END

#endif
