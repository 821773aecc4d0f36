/*
 * Moves the incoming scene from a starting position to (0, 0) with easing, then calls finish.
 * onEnter fixes the order and asks the virtual initScenes and action for the details, so a
 * subclass can change the side by overriding initScenes alone.
 */
#include "layers_scenes_transitions_nodes/CCTransitionMoveInL.h"

#include "CCDirector.h"
#include "actions/CCCallFunc.h"
#include "actions/CCEaseOut.h"
#include "actions/CCMoveTo.h"
#include "actions/CCSequence.h"

NS_CC_BEGIN

CCTransitionMoveInL* CCTransitionMoveInL::create(float t, CCScene* scene)
{
    return createTransition<CCTransitionMoveInL>(t, scene);
}

void CCTransitionMoveInL::onEnter()
{
    CCTransitionScene::onEnter();
    initScenes();
    m_pInScene->runAction(CCSequence::create(easeActionWithAction(action()),
                                             CCCallFunc::create(this, callfunc_selector(CCTransitionScene::finish)),
                                             nullptr));
}

CCActionInterval* CCTransitionMoveInL::easeActionWithAction(CCActionInterval* action)
{
    return CCEaseOut::create(action, 2.0f);
}

void CCTransitionMoveInL::initScenes()
{
    m_pInScene->setPosition(CCPoint(-CCDirector::sharedDirector()->getWinSize().width, 0));
}

CCActionInterval* CCTransitionMoveInL::action()
{
    // The target is absolute, so it suits whatever starting position initScenes chose.
    return CCMoveTo::create(m_fDuration, CCPoint(0, 0));
}

NS_CC_END
