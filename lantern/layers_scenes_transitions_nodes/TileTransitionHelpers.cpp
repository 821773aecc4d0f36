/*
 * Sizes the grid for tile transitions and runs their effect through to the transition's finish.
 */
#include "layers_scenes_transitions_nodes/TileTransitionHelpers.h"

#include "CCDirector.h"
#include "actions/CCCallFunc.h"
#include "actions/CCSequence.h"
#include "actions/CCStopGrid.h"
#include "layers_scenes_transitions_nodes/CCTransition.h"

NS_CC_BEGIN

CCSize ccTileTransitionGridSize()
{
    const CCSize s = CCDirector::sharedDirector()->getWinSize();
    // A 480 x 320 window gives 12 * 480 / 320 = 18 columns; a zero height gives 0, which becomes
    // one column below.
    const float across = s.height > 0 ? 12.0f * s.width / s.height : 0.0f;
    // A very tall (or empty) window would give no column at all.
    const int columns = !(across >= 1.0f) ? 1 : across > 16384.0f ? 16384 : static_cast<int>(across);
    return CCSize(static_cast<float>(columns), 12);
}

void ccRunTransitionEffect(CCTransitionScene* transition, CCNode* runner, CCActionInterval* effect)
{
    if (!effect)
    {
        // With no effect to uncover the incoming scene, the swap has to be made here before
        // finishing.
        transition->hideOutShowIn();
        transition->finish();
        return;
    }
    runner->runAction(CCSequence::create(effect,
                                         CCCallFunc::create(transition, callfunc_selector(CCTransitionScene::finish)),
                                         CCStopGrid::create(), nullptr));
}

NS_CC_END
