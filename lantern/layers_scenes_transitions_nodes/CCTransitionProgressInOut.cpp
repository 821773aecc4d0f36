/*
 * Turns the inherited set-up round: the incoming scene is captured, and its bar timer starts empty
 * and fills to 100 from the middle along both axes.
 */
#include "layers_scenes_transitions_nodes/CCTransitionProgressInOut.h"

NS_CC_BEGIN

CCTransitionProgressInOut* CCTransitionProgressInOut::create(float t, CCScene* scene)
{
    return createTransition<CCTransitionProgressInOut>(t, scene);
}

CCProgressTimer* CCTransitionProgressInOut::progressTimerNodeWithRenderTexture(CCRenderTexture* texture)
{
    return barTimer(texture, CCPoint(0.5f, 0.5f), CCPoint(1, 1), 0);
}

void CCTransitionProgressInOut::setupTransition()
{
    m_pSceneToBeModified = m_pInScene;
    m_fFrom = 0;
    m_fTo = 100;
}

NS_CC_END
