/*
 * Replaces the stacking, the start and the shared movement of the inherited slide. In a window 320
 * high the incoming scene starts at y = -319.5 and both scenes move up by 319.5.
 */
#include "layers_scenes_transitions_nodes/CCTransitionSlideInB.h"

#include "CCDirector.h"
#include "actions/CCMoveBy.h"

NS_CC_BEGIN

CCTransitionSlideInB* CCTransitionSlideInB::create(float t, CCScene* scene)
{
    return createTransition<CCTransitionSlideInB>(t, scene);
}

void CCTransitionSlideInB::sceneOrder()
{
    m_bIsInSceneOnTop = true;
}

void CCTransitionSlideInB::initScenes()
{
    const CCSize s = CCDirector::sharedDirector()->getWinSize();
    m_pInScene->setPosition(CCPoint(0, -(s.height - kSlideOverlap)));
}

CCActionInterval* CCTransitionSlideInB::action()
{
    const CCSize s = CCDirector::sharedDirector()->getWinSize();
    return CCMoveBy::create(m_fDuration, CCPoint(0, s.height - kSlideOverlap));
}

NS_CC_END
