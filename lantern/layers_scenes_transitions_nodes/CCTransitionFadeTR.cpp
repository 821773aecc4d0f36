/*
 * Runs a tile effect on the outgoing scene, and serves as the base for other directions, which
 * override actionWithSize to change the effect.
 */
#include "layers_scenes_transitions_nodes/CCTransitionFadeTR.h"

#include "actions/CCFadeOutTRTiles.h"
#include "layers_scenes_transitions_nodes/TileTransitionHelpers.h"

NS_CC_BEGIN

CCTransitionFadeTR* CCTransitionFadeTR::create(float t, CCScene* scene)
{
    return createTransition<CCTransitionFadeTR>(t, scene);
}

void CCTransitionFadeTR::onEnter()
{
    CCTransitionScene::onEnter();
    CCActionInterval* fade = actionWithSize(ccTileTransitionGridSize());
    // A null effect skips the easing and is passed on as null.
    ccRunTransitionEffect(this, m_pOutScene, fade ? easeActionWithAction(fade) : nullptr);
}

void CCTransitionFadeTR::sceneOrder()
{
    m_bIsInSceneOnTop = false;
}

CCActionInterval* CCTransitionFadeTR::easeActionWithAction(CCActionInterval* action)
{
    return action;
}

CCActionInterval* CCTransitionFadeTR::actionWithSize(const CCSize& size)
{
    return CCFadeOutTRTiles::create(m_fDuration, size);
}

NS_CC_END
