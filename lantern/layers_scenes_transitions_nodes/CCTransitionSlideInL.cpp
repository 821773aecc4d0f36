/*
 * Moves both scenes by the same distance at the same eased pace, so they travel as one strip.
 * initScenes and action must agree: the offset of the first has to be cancelled by the second for
 * the incoming scene to end at 0.
 */
#include "layers_scenes_transitions_nodes/CCTransitionSlideInL.h"

#include "CCDirector.h"
#include "actions/CCCallFunc.h"
#include "actions/CCEaseOut.h"
#include "actions/CCMoveBy.h"
#include "actions/CCSequence.h"

NS_CC_BEGIN

CCTransitionSlideInL* CCTransitionSlideInL::create(float t, CCScene* scene)
{
    return createTransition<CCTransitionSlideInL>(t, scene);
}

void CCTransitionSlideInL::onEnter()
{
    CCTransitionScene::onEnter();
    initScenes();
    // Called twice because an action object serves one target at a time.
    CCActionInterval* in = action();
    CCActionInterval* out = action();
    m_pInScene->runAction(easeActionWithAction(in));
    // Both runs last equally long, so one finish call on the outgoing scene is enough.
    m_pOutScene->runAction(CCSequence::create(easeActionWithAction(out),
                                              CCCallFunc::create(this, callfunc_selector(CCTransitionScene::finish)),
                                              nullptr));
}

void CCTransitionSlideInL::sceneOrder()
{
    m_bIsInSceneOnTop = false;
}

CCActionInterval* CCTransitionSlideInL::easeActionWithAction(CCActionInterval* action)
{
    return CCEaseOut::create(action, 2.0f);
}

void CCTransitionSlideInL::initScenes()
{
    m_pInScene->setPosition(CCPoint(-(CCDirector::sharedDirector()->getWinSize().width - kSlideOverlap), 0));
}

CCActionInterval* CCTransitionSlideInL::action()
{
    return CCMoveBy::create(m_fDuration, CCPoint(CCDirector::sharedDirector()->getWinSize().width - kSlideOverlap, 0));
}

NS_CC_END
