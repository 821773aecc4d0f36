/*
 * Covers the outgoing scene with a colour layer, swaps the scenes while it is opaque and then
 * clears it. initWithDuration stores the colour, and onEnter builds the layer and runs the
 * sequence that ends in finish.
 */
#include "layers_scenes_transitions_nodes/CCTransitionFade.h"

#include "actions/CCCallFunc.h"
#include "actions/CCFadeIn.h"
#include "actions/CCFadeOut.h"
#include "actions/CCSequence.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "layers_scenes_transitions_nodes/TransitionSnapshot.h"

NS_CC_BEGIN

CCTransitionFade* CCTransitionFade::create(float duration, CCScene* scene, const ccColor3B& color)
{
    return createTransition<CCTransitionFade>(duration, scene, color);
}

CCTransitionFade* CCTransitionFade::create(float duration, CCScene* scene)
{
    return create(duration, scene, ccBLACK);
}

bool CCTransitionFade::initWithDuration(float t, CCScene* scene, const ccColor3B& color)
{
    if (!CCTransitionScene::initWithDuration(t, scene))
    {
        return false;
    }
    // Alpha starts at 0 so that the layer is transparent when its fade in begins.
    m_tColor = ccc4(color.r, color.g, color.b, 0);
    return true;
}

bool CCTransitionFade::initWithDuration(float t, CCScene* scene)
{
    return initWithDuration(t, scene, ccBLACK);
}

void CCTransitionFade::onEnter()
{
    CCTransitionScene::onEnter();
    CCLayerColor* layer = CCLayerColor::create(m_tColor);
    // Without a layer there is nothing to run the sequence, so the swap and the hand-over happen
    // at once.
    if (!layer)
    {
        hideOutShowIn();
        finish();
        return;
    }
    // The base draw visits both scenes with the incoming one on top, so it stays hidden until the
    // swap.
    m_pInScene->setVisible(false);
    addChild(layer, 2, kSceneFade);
    // For a duration of 1 second: 0.5 to cover, the swap, then 0.5 to clear.
    const float half = m_fDuration / 2;
    layer->runAction(CCSequence::create(CCFadeIn::create(half),
                                        CCCallFunc::create(this, callfunc_selector(CCTransitionScene::hideOutShowIn)),
                                        CCFadeOut::create(half),
                                        CCCallFunc::create(this, callfunc_selector(CCTransitionScene::finish)),
                                        nullptr));
}

void CCTransitionFade::onExit()
{
    CCTransitionScene::onExit();
    // With cleanup: a fade left before its end would otherwise keep its paused action, which
    // holds this transition.
    removeChildByTag(kSceneFade, true);
}

NS_CC_END
