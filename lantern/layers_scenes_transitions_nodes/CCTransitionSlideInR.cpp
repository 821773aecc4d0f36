/*
 * Replaces the stacking, the start and the shared movement of the inherited slide. In a window 480
 * wide the incoming scene starts at x = 479.5 and both scenes move left by 479.5.
 */
#include "layers_scenes_transitions_nodes/CCTransitionSlideInR.h"

#include "CCDirector.h"
#include "actions/CCMoveBy.h"

NS_CC_BEGIN

CCTransitionSlideInR* CCTransitionSlideInR::create(float t, CCScene* scene)
{
    return createTransition<CCTransitionSlideInR>(t, scene);
}

void CCTransitionSlideInR::sceneOrder()
{
    m_bIsInSceneOnTop = true;
}

void CCTransitionSlideInR::initScenes()
{
    const CCSize s = CCDirector::sharedDirector()->getWinSize();
    m_pInScene->setPosition(CCPoint(s.width - kSlideOverlap, 0));
}

CCActionInterval* CCTransitionSlideInR::action()
{
    const CCSize s = CCDirector::sharedDirector()->getWinSize();
    return CCMoveBy::create(m_fDuration, CCPoint(-(s.width - kSlideOverlap), 0));
}

NS_CC_END
