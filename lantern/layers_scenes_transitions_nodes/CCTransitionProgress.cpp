/*
 * Draws one scene into a window-sized texture, wraps that image in a progress timer above the
 * scenes, and animates the timer's percentage before calling finish. onEnter drives the steps:
 * setupTransition picks the scene and the range, and progressTimerNodeWithRenderTexture supplies
 * the timer. A subclass must override the latter and may override the former. If the texture or
 * the timer can't be had, the transition ends through finishWithoutSnapshot.
 */
#include "layers_scenes_transitions_nodes/CCTransitionProgress.h"

#include "CCDirector.h"
#include "actions/CCCallFunc.h"
#include "actions/CCProgressFromTo.h"
#include "actions/CCSequence.h"
#include "layers_scenes_transitions_nodes/TransitionSnapshot.h"
#include "misc_nodes/CCRenderTexture.h"
#include "sprite_nodes/CCSprite.h"

NS_CC_BEGIN

namespace {

CCProgressTimer* newTimer(CCRenderTexture* texture, CCProgressTimerType type)
{
    CCProgressTimer* timer = CCProgressTimer::create(texture->getSprite());
    if (timer)
    {
        // A render texture's image is stored upside down, so the sprite is flipped to match the
        // live scene.
        timer->getSprite()->setFlipY(true);
        timer->setType(type);
    }
    return timer;
}

void placeTimer(CCProgressTimer* timer, float percentage)
{
    const CCSize s = CCDirector::sharedDirector()->getWinSize();
    timer->setPercentage(percentage);
    timer->setPosition(CCPoint(s.width / 2, s.height / 2));
    timer->setAnchorPoint(CCPoint(0.5f, 0.5f));
}

}  // namespace

CCTransitionProgress::CCTransitionProgress()
    : m_fTo(0)
    , m_fFrom(0)
    , m_pSceneToBeModified(nullptr)
{
}

void CCTransitionProgress::onEnter()
{
    CCTransitionScene::onEnter();
    // Must come before the capture, which dereferences the scene pointer chosen here.
    setupTransition();

    CCRenderTexture* texture = createWindowRenderTexture();
    if (!texture)
    {
        finishWithoutSnapshot(this, "CCTransitionProgress");
        return;
    }
    // Clearing to opaque black keeps the other scene from showing through where the captured scene
    // draws nothing.
    texture->beginWithClear(0, 0, 0, 1);
    m_pSceneToBeModified->visit();
    texture->end();

    // Only after the capture, since a hidden scene would draw nothing into the texture. From here
    // the image stands in for the outgoing scene, and the incoming one shows wherever the timer
    // recedes.
    if (m_pSceneToBeModified == m_pOutScene)
    {
        hideOutShowIn();
    }
    CCProgressTimer* timer = progressTimerNodeWithRenderTexture(texture);
    if (!timer)
    {
        finishWithoutSnapshot(this, "CCTransitionProgress");
        return;
    }
    timer->runAction(CCSequence::create(CCProgressFromTo::create(m_fDuration, m_fFrom, m_fTo),
                                        CCCallFunc::create(this, callfunc_selector(CCTransitionScene::finish)),
                                        nullptr));
    addChild(timer, 2, kSceneRadial);
}

void CCTransitionProgress::onExit()
{
    // Finds the timer by the tag given in onEnter; the true also stops its actions.
    removeChildByTag(kSceneRadial, true);
    CCTransitionScene::onExit();
}

void CCTransitionProgress::sceneOrder()
{
    m_bIsInSceneOnTop = false;
}

void CCTransitionProgress::setupTransition()
{
    m_pSceneToBeModified = m_pOutScene;
    m_fFrom = 100;
    m_fTo = 0;
}

CCProgressTimer* CCTransitionProgress::progressTimerNodeWithRenderTexture(CCRenderTexture*)
{
    ccAssertFailed("override me - abstract class");
    return nullptr;
}

CCProgressTimer* CCTransitionProgress::radialTimer(CCRenderTexture* texture, bool reverseDirection)
{
    CCProgressTimer* timer = newTimer(texture, kCCProgressTimerTypeRadial);
    if (timer)
    {
        timer->setReverseDirection(reverseDirection);
        placeTimer(timer, 100);
    }
    return timer;
}

CCProgressTimer* CCTransitionProgress::barTimer(CCRenderTexture* texture, const CCPoint& midpoint,
                                                const CCPoint& changeRate, float percentage)
{
    CCProgressTimer* timer = newTimer(texture, kCCProgressTimerTypeBar);
    if (timer)
    {
        timer->setMidpoint(midpoint);
        timer->setBarChangeRate(changeRate);
        // The percentage should equal the m_fFrom of the subclass, so the first frame matches the
        // start of the animation.
        placeTimer(timer, percentage);
    }
    return timer;
}

NS_CC_END
