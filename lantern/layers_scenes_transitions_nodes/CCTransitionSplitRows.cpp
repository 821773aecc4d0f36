/*
 * Supplies a three-row effect of half the duration, which the inherited onEnter plays forward and
 * then in reverse.
 */
#include "layers_scenes_transitions_nodes/CCTransitionSplitRows.h"

#include "actions/CCSplitRows.h"

NS_CC_BEGIN

CCTransitionSplitRows* CCTransitionSplitRows::create(float t, CCScene* scene)
{
    return createTransition<CCTransitionSplitRows>(t, scene);
}

CCActionInterval* CCTransitionSplitRows::action()
{
    return CCSplitRows::create(m_fDuration / 2.0f, 3);
}

NS_CC_END
