/*
 * Takes one image of each scene on entry and fades the outgoing image away above the incoming one.
 * The images sit in a plain layer tagged kSceneFade, which onExit removes, and the sequence on the
 * outgoing sprite ends in hideOutShowIn and finish.
 */
#include "layers_scenes_transitions_nodes/CCTransitionCrossFade.h"

#include "actions/CCCallFunc.h"
#include "actions/CCFadeTo.h"
#include "actions/CCSequence.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"
#include "layers_scenes_transitions_nodes/TransitionSnapshot.h"
#include "misc_nodes/CCRenderTexture.h"
#include "sprite_nodes/CCSprite.h"

NS_CC_BEGIN

namespace {

CCRenderTexture* snapshotOf(CCScene* scene)
{
    CCRenderTexture* texture = createWindowRenderTexture();
    if (texture)
    {
        texture->begin();
        scene->visit();
        texture->end();
    }
    return texture;
}

}  // namespace

CCTransitionCrossFade* CCTransitionCrossFade::create(float t, CCScene* scene)
{
    return createTransition<CCTransitionCrossFade>(t, scene);
}

void CCTransitionCrossFade::onEnter()
{
    CCTransitionScene::onEnter();
    // A plain layer: it holds the images and draws nothing of its own.
    CCLayer* layer = CCLayer::create();
    // Each step depends on the one before, so a null outTexture stands for a failure at any of the
    // three.
    CCRenderTexture* inTexture = layer ? snapshotOf(m_pInScene) : nullptr;
    CCRenderTexture* outTexture = inTexture ? snapshotOf(m_pOutScene) : nullptr;
    if (!outTexture)
    {
        finishWithoutSnapshot(this, "CCTransitionCrossFade");
        return;
    }

    inTexture->getSprite()->setBlendFunc(ccBlendFunc{GL_ONE, GL_ONE});
    // Weights the outgoing image by its opacity: an opaque pixel at half opacity leaves about half
    // of the incoming colour showing.
    outTexture->getSprite()->setBlendFunc(ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA});
    layer->addChild(inTexture);
    // Added last, so it is drawn over the incoming image.
    layer->addChild(outTexture);

    outTexture->getSprite()->runAction(
        CCSequence::create(CCFadeTo::create(m_fDuration, 0),
                           CCCallFunc::create(this, callfunc_selector(CCTransitionScene::hideOutShowIn)),
                           CCCallFunc::create(this, callfunc_selector(CCTransitionScene::finish)), nullptr));
    addChild(layer, 2, kSceneFade);
}

void CCTransitionCrossFade::onExit()
{
    // With cleanup: a fade left before its end would otherwise keep its paused action, which
    // holds this transition.
    removeChildByTag(kSceneFade, true);
    CCTransitionScene::onExit();
}

// Empty so that the base version does not visit both live scenes on each frame.
void CCTransitionCrossFade::draw()
{
}

NS_CC_END
