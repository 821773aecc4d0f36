/*
 * Starts the incoming scene one window width right of its resting place; the inherited movement
 * then brings it back to (0, 0).
 */
#include "layers_scenes_transitions_nodes/CCTransitionMoveInR.h"

#include "CCDirector.h"

NS_CC_BEGIN

CCTransitionMoveInR* CCTransitionMoveInR::create(float t, CCScene* scene)
{
    return createTransition<CCTransitionMoveInR>(t, scene);
}

void CCTransitionMoveInR::initScenes()
{
    const CCSize s = CCDirector::sharedDirector()->getWinSize();
    m_pInScene->setPosition(CCPoint(s.width, 0));
}

NS_CC_END
