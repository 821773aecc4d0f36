/*
 * Runs a grid-based page turn on one scene and then calls finish. The direction flag decides three
 * things together: which scene is on top, whether the effect runs in reverse, and which scene
 * carries it. Forwards that is the outgoing scene, backwards the incoming one.
 */
#include "layers_scenes_transitions_nodes/CCTransitionPageTurn.h"

#include <algorithm>

#include "CCDirector.h"
#include "actions/CCCallFunc.h"
#include "actions/CCPageTurn3D.h"
#include "actions/CCReverseTime.h"
#include "actions/CCSequence.h"
#include "actions/CCShow.h"
#include "actions/CCStopGrid.h"

NS_CC_BEGIN

CCTransitionPageTurn* CCTransitionPageTurn::create(float t, CCScene* scene, bool backwards)
{
    return createTransition<CCTransitionPageTurn>(t, scene, backwards);
}

bool CCTransitionPageTurn::initWithDuration(float t, CCScene* scene, bool backwards)
{
    // The direction first: the base's call of sceneOrder reads it.
    m_bBack = backwards;
    return CCTransitionScene::initWithDuration(t, scene);
}

void CCTransitionPageTurn::sceneOrder()
{
    m_bIsInSceneOnTop = m_bBack;
}

CCActionInterval* CCTransitionPageTurn::actionWithSize(const CCSize& vector)
{
    // A grid needs at least one cell each way: a request of 0.5 by 3 becomes 1 by 3.
    const CCSize size(std::max(1.0f, vector.width), std::max(1.0f, vector.height));
    CCPageTurn3D* turn = CCPageTurn3D::create(m_fDuration, size);
    if (m_bBack && turn)
    {
        return CCReverseTime::create(turn);
    }
    return turn;
}

void CCTransitionPageTurn::onEnter()
{
    CCTransitionScene::onEnter();
    const CCSize s = CCDirector::sharedDirector()->getWinSize();
    // The longer window side gets 16 cells; a square window takes the 12 by 16 grid.
    const CCSize gridSize = s.width > s.height ? CCSize(16, 12) : CCSize(12, 16);
    CCActionInterval* action = actionWithSize(gridSize);
    CCFiniteTimeAction* done = CCCallFunc::create(this, callfunc_selector(CCTransitionScene::finish));
    if (!action)
    {
        // No page effect: hand over at once rather than stay with touches off.
        runAction(CCSequence::create(done, nullptr));
        return;
    }
    if (m_bBack)
    {
        // Hidden until the sequence starts, so the incoming scene does not appear flat on top
        // before the reversed turn takes hold; CCShow then reveals it.
        m_pInScene->setVisible(false);
        m_pInScene->runAction(CCSequence::create(CCShow::create(), action, done, CCStopGrid::create(), nullptr));
    }
    else
    {
        m_pOutScene->runAction(CCSequence::create(action, done, CCStopGrid::create(), nullptr));
    }
}

NS_CC_END
