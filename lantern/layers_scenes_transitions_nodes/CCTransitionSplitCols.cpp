/*
 * Plays a grid effect, swaps the scenes at its end and plays the effect backwards, all under one
 * easing. A subclass changes the look by overriding action() alone.
 */
#include "layers_scenes_transitions_nodes/CCTransitionSplitCols.h"

#include "actions/CCCallFunc.h"
#include "actions/CCEaseInOut.h"
#include "actions/CCSequence.h"
#include "actions/CCSplitCols.h"
#include "layers_scenes_transitions_nodes/TileTransitionHelpers.h"

NS_CC_BEGIN

CCTransitionSplitCols* CCTransitionSplitCols::create(float t, CCScene* scene)
{
    return createTransition<CCTransitionSplitCols>(t, scene);
}

void CCTransitionSplitCols::onEnter()
{
    CCTransitionScene::onEnter();
    m_pInScene->setVisible(false);
    CCActionInterval* split = action();
    CCActionInterval* both = nullptr;
    if (split)
    {
        both = CCSequence::create(split,
                                  CCCallFunc::create(this, callfunc_selector(CCTransitionScene::hideOutShowIn)),
                                  split->reverse(), nullptr);
    }
    // A null split passes null on, which swaps the scenes and finishes at once.
    ccRunTransitionEffect(this, this, both ? easeActionWithAction(both) : nullptr);
}

CCActionInterval* CCTransitionSplitCols::easeActionWithAction(CCActionInterval* action)
{
    return CCEaseInOut::create(action, 3.0f);
}

CCActionInterval* CCTransitionSplitCols::action()
{
    // Half the duration, because onEnter plays it twice: a 2 s transition splits for 1 s and
    // rejoins for 1 s.
    return CCSplitCols::create(m_fDuration / 2.0f, 3);
}

NS_CC_END
