#ifndef LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCTRANSITIONSPLITCOLS_H
#define LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCTRANSITIONSPLITCOLS_H

#include "layers_scenes_transitions_nodes/CCTransition.h"

NS_CC_BEGIN

/** The outgoing scene splits into three columns that slide apart; at half time the scenes swap
 *  and the incoming scene's columns slide together, all eased in and out. */
class CCTransitionSplitCols : public CCTransitionScene, public CCTransitionEaseScene
{
public:
    static CCTransitionSplitCols* create(float t, CCScene* scene);
    virtual void onEnter() override;
    virtual CCActionInterval* easeActionWithAction(CCActionInterval* action) override;
    /** The split effect over half the duration. */
    virtual CCActionInterval* action();
};

NS_CC_END

#endif
