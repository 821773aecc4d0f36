/*
 * Slides both scenes downwards by overriding only the draw order, start position and movement of
 * its CCTransitionSlideInL base.
 */
#include "layers_scenes_transitions_nodes/CCTransitionSlideInT.h"

#include "CCDirector.h"
#include "actions/CCMoveBy.h"

NS_CC_BEGIN

CCTransitionSlideInT* CCTransitionSlideInT::create(float t, CCScene* scene)
{
    return createTransition<CCTransitionSlideInT>(t, scene);
}

void CCTransitionSlideInT::sceneOrder()
{
    m_bIsInSceneOnTop = false;
}

void CCTransitionSlideInT::initScenes()
{
    const CCSize s = CCDirector::sharedDirector()->getWinSize();
    // Starts above the window, kSlideOverlap short of a full height; action() moves down by
    // exactly this distance, so the scene lands at 0.
    m_pInScene->setPosition(CCPoint(0, s.height - kSlideOverlap));
}

CCActionInterval* CCTransitionSlideInT::action()
{
    const CCSize s = CCDirector::sharedDirector()->getWinSize();
    return CCMoveBy::create(m_fDuration, CCPoint(0, -(s.height - kSlideOverlap)));
}

NS_CC_END
