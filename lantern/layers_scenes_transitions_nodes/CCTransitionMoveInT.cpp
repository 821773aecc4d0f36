/*
 * Starts the incoming scene one window height above its resting place; the inherited movement then
 * brings it down to (0, 0).
 */
#include "layers_scenes_transitions_nodes/CCTransitionMoveInT.h"

#include "CCDirector.h"

NS_CC_BEGIN

CCTransitionMoveInT* CCTransitionMoveInT::create(float t, CCScene* scene)
{
    return createTransition<CCTransitionMoveInT>(t, scene);
}

void CCTransitionMoveInT::initScenes()
{
    const CCSize s = CCDirector::sharedDirector()->getWinSize();
    m_pInScene->setPosition(CCPoint(0, s.height));
}

NS_CC_END
