/*
 * Splits the duration into four equal parts: the outgoing scene shrinks, then jumps out; the
 * incoming scene waits through both, jumps in, then grows and calls finish. With a duration of 4
 * the jumps run from 1 to 2 and from 2 to 3.
 */
#include "layers_scenes_transitions_nodes/CCTransitionJumpZoom.h"

#include "CCDirector.h"
#include "actions/CCCallFunc.h"
#include "actions/CCDelayTime.h"
#include "actions/CCJumpBy.h"
#include "actions/CCScaleTo.h"
#include "actions/CCSequence.h"

NS_CC_BEGIN

CCTransitionJumpZoom* CCTransitionJumpZoom::create(float t, CCScene* scene)
{
    return createTransition<CCTransitionJumpZoom>(t, scene);
}

void CCTransitionJumpZoom::onEnter()
{
    CCTransitionScene::onEnter();
    const CCSize s = CCDirector::sharedDirector()->getWinSize();

    // The start is one window width to the right, so the jump by minus that width lands the scene
    // at x = 0.
    m_pInScene->setScale(0.5f);
    m_pInScene->setPosition(CCPoint(s.width, 0));
    m_pInScene->setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_pOutScene->setAnchorPoint(CCPoint(0.5f, 0.5f));

    const float quarter = m_fDuration / 4;
    CCActionInterval* jumpOut = CCJumpBy::create(quarter, CCPoint(-s.width, 0), s.width / 4, 2);
    // A copy for the incoming scene: both runs may be stepped in the frame where one hands over
    // to the other, and one action object holds one target.
    CCActionInterval* jumpIn = static_cast<CCActionInterval*>(jumpOut->copy());
    // The copy comes back owned by the caller; autorelease leaves the sequence as its keeper.
    jumpIn->autorelease();

    m_pOutScene->runAction(CCSequence::create(CCScaleTo::create(quarter, 0.5f), jumpOut, nullptr));
    m_pInScene->runAction(CCSequence::create(CCDelayTime::create(m_fDuration / 2), jumpIn,
                                             CCScaleTo::create(quarter, 1.0f),
                                             CCCallFunc::create(this, callfunc_selector(CCTransitionScene::finish)),
                                             nullptr));
}

NS_CC_END
