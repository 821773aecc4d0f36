/*
 * Declares a variant of the column split that replaces only the effect and inherits the swap, the
 * easing and the finish.
 */
#ifndef LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCTRANSITIONSPLITROWS_H
#define LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCTRANSITIONSPLITROWS_H

#include "layers_scenes_transitions_nodes/CCTransitionSplitCols.h"

NS_CC_BEGIN

/** The split transition with three rows sliding sideways. */
class CCTransitionSplitRows : public CCTransitionSplitCols
{
public:
    static CCTransitionSplitRows* create(float t, CCScene* scene);
    virtual CCActionInterval* action() override;
};

NS_CC_END

#endif
