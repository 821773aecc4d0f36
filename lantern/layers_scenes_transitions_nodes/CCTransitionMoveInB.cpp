/*
 * Starts the incoming scene one window height below its resting place; the inherited movement then
 * brings it up to (0, 0).
 */
#include "layers_scenes_transitions_nodes/CCTransitionMoveInB.h"

#include "CCDirector.h"

NS_CC_BEGIN

CCTransitionMoveInB* CCTransitionMoveInB::create(float t, CCScene* scene)
{
    return createTransition<CCTransitionMoveInB>(t, scene);
}

void CCTransitionMoveInB::initScenes()
{
    const CCSize s = CCDirector::sharedDirector()->getWinSize();
    m_pInScene->setPosition(CCPoint(0, -s.height));
}

NS_CC_END
