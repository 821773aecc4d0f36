/*
 * Runs the change from one scene to another as a scene in its own right. initWithDuration picks
 * the outgoing scene and takes hold of both; onEnter stops touch delivery and enters the incoming
 * scene, while draw visits the two in the order set by sceneOrder. An effect ends by calling
 * finish, which schedules setNewScene to give the incoming scene to the director. onExit restores
 * touch delivery and sends the closing events, and endWithDirector covers a transition cut short.
 */
#include "layers_scenes_transitions_nodes/CCTransition.h"

#include "CCCamera.h"
#include "CCDirector.h"
#include "base_nodes/CCOwnershipWalk.h"
#include "cocoa/CCObjectHold.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

NS_CC_BEGIN

namespace {

void setTouchDelivery(bool on)
{
    CCDirector* director = CCDirector::sharedDirector();
    if (director && director->getTouchDispatcher())
    {
        director->getTouchDispatcher()->setDispatchEvents(on);
    }
}

void resetScene(CCScene* scene, bool visible)
{
    scene->setVisible(visible);
    scene->setPosition(CCPoint(0, 0));
    scene->setScale(1.0f);
    scene->setRotation(0);
    scene->getCamera()->restore();
}

}  // namespace

CCTransitionScene::CCTransitionScene()
    : m_fDuration(0)
    , m_bIsInSceneOnTop(false)
    , m_bIsSendCleanupToScene(false)
{
}

CCTransitionScene::~CCTransitionScene()
{
    m_pInScene.reset();
    m_pOutScene.reset();
}

bool CCTransitionScene::initWithDuration(float t, CCScene* scene)
{
    CCAssertOrReturn(scene != nullptr, "Argument scene must be non-nil", false);
    if (!CCScene::init())
    {
        return false;
    }
    m_fDuration = t;
    CCScene* out = CCDirector::sharedDirector()->getRunningScene();
    // A transition made while another runs goes from that one's incoming scene (from its
    // outgoing one when both go to the same scene): one that held the running transition would
    // hold every transition dropped before it.
    if (CCTransitionScene* running = dynamic_cast<CCTransitionScene*>(out))
    {
        // With A to B running, a transition to C leaves from B, while one to B leaves from A.
        out = running->getInScene() != scene ? running->getInScene() : running->getOutScene();
    }
    if (!out)
    {
        // With nothing running, an empty scene stands in, so the other methods can use m_pOutScene
        // without a null test.
        out = CCScene::create();
    }
    if (scene == out)
    {
        ccAssertFailed("Incoming scene must be different from the outgoing scene");
    }
    // Tests the scenes again, so an equal pair still fails when the report above returns; a
    // half-made pair is let go.
    if (!out || scene == out || !m_pInScene.set(this, scene, "CCTransitionScene::initWithDuration")
        || !m_pOutScene.set(this, out, "CCTransitionScene::initWithDuration"))
    {
        m_pInScene.reset();
        m_pOutScene.reset();
        return false;
    }
    sceneOrder();
    return true;
}

void CCTransitionScene::sceneOrder()
{
    m_bIsInSceneOnTop = true;
}

void CCTransitionScene::draw()
{
    CCScene::draw();
    if (m_bIsInSceneOnTop)
    {
        // The scene visited last covers the other.
        m_pOutScene->visit();
        m_pInScene->visit();
    }
    else
    {
        m_pInScene->visit();
        m_pOutScene->visit();
    }
}

void CCTransitionScene::finish()
{
    resetScene(m_pInScene, true);
    resetScene(m_pOutScene, false);
    schedule(schedule_selector(CCTransitionScene::setNewScene), 0);
}

void CCTransitionScene::setNewScene(float)
{
    // An interval of 0 fires on each frame, so the callback removes itself to run once.
    unschedule(schedule_selector(CCTransitionScene::setNewScene));
    CCDirector* director = CCDirector::sharedDirector();
    // Read before replaceScene, so that this second change cannot alter the answer that cleanup
    // uses for the outgoing scene.
    m_bIsSendCleanupToScene = director->isSendCleanupToScene();
    director->replaceScene(m_pInScene);
    // Undoes the hiding done in finish, so the outgoing scene can be shown again later.
    m_pOutScene->setVisible(true);
}

void CCTransitionScene::hideOutShowIn()
{
    m_pInScene->setVisible(true);
    m_pOutScene->setVisible(false);
}

void CCTransitionScene::onEnter()
{
    CCLayer::onEnter();
    setTouchDelivery(false);
    m_pOutScene->onExitTransitionDidStart();
    m_pInScene->onEnter();
}

void CCTransitionScene::onExit()
{
    CCLayer::onExit();
    setTouchDelivery(true);
    m_pOutScene->onExit();
    if (!m_bEndedByDirector)
    {
        m_pInScene->onEnterTransitionDidFinish();
    }
}

void CCTransitionScene::cleanup()
{
    CCScene::cleanup();
    if (m_bIsSendCleanupToScene)
    {
        m_pOutScene->cleanup();
    }
}

void CCTransitionScene::endWithDirector(bool cleanupOutScene)
{
    // The events below may drop the last reference to this transition. Both flags must be set
    // before them, as onExit and cleanup read them.
    CCObjectHold hold(this);
    m_bEndedByDirector = true;
    m_bIsSendCleanupToScene = cleanupOutScene;
    onExitTransitionDidStart();
    onExit();
    cleanup();
    CCScene* in = m_pInScene;
    CCObjectHold holdIn(in);
    if (in->isRunning())
    {
        in->onExitTransitionDidStart();
        in->onExit();
    }
    in->cleanup();
}

CCTransitionSceneOriented* CCTransitionSceneOriented::create(float t, CCScene* scene, tOrientation orientation)
{
    return createTransition<CCTransitionSceneOriented>(t, scene, orientation);
}

bool CCTransitionSceneOriented::initWithDuration(float t, CCScene* scene, tOrientation orientation)
{
    if (!CCTransitionScene::initWithDuration(t, scene))
    {
        return false;
    }
    m_eOrientation = orientation;
    return true;
}

NS_CC_END
