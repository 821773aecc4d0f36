/*
 * Turns off the outgoing scene's tiles over the whole duration, leaving the incoming scene whole
 * beneath them.
 */
#include "layers_scenes_transitions_nodes/CCTransitionTurnOffTiles.h"

#include "actions/CCTurnOffTiles.h"
#include "layers_scenes_transitions_nodes/TileTransitionHelpers.h"

NS_CC_BEGIN

CCTransitionTurnOffTiles* CCTransitionTurnOffTiles::create(float t, CCScene* scene)
{
    return createTransition<CCTransitionTurnOffTiles>(t, scene);
}

void CCTransitionTurnOffTiles::onEnter()
{
    CCTransitionScene::onEnter();
    CCTurnOffTiles* tiles = CCTurnOffTiles::create(m_fDuration, ccTileTransitionGridSize());
    // Runs on the outgoing scene alone, since a grid on the transition would break up both scenes.
    ccRunTransitionEffect(this, m_pOutScene, tiles ? easeActionWithAction(tiles) : nullptr);
}

void CCTransitionTurnOffTiles::sceneOrder()
{
    m_bIsInSceneOnTop = false;
}

CCActionInterval* CCTransitionTurnOffTiles::easeActionWithAction(CCActionInterval* action)
{
    // Applies no easing; a subclass can override this to add one.
    return action;
}

NS_CC_END
