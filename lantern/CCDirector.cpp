/*
 * Drives the engine one frame at a time: it measures the elapsed time, ticks the scheduler, brings
 * in a waiting scene, draws the scene with its overlays and swaps the view's buffers. Scene
 * requests edit the stack and leave the incoming scene in m_pNextScene; setNextScene performs the
 * switch inside drawScene, after the update and before drawing. Installing a view supplies the
 * window size, from which the projection and the point conversions work, so those need a view
 * first. A request to end just sets a flag, and purgeDirector later takes everything down in a
 * fixed order, finishing with the director's own reference.
 */
#include "CCDirector.h"

#include <cstdio>
#include <cstring>

#include "CCConfiguration.h"
#include "CCDisplayLinkDirector.h"
#include "CCScheduler.h"
#include "CCStatsLabelFactory.h"
#include "actions/CCActionManager.h"
#include "base_nodes/CCNode.h"
#include "ccFPSImages.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCAutoreleasePool.h"
#include "cocoa/ccCreateIfInit.h"
#include "draw_nodes/CCDrawingPrimitives.h"
#include "keypad_dispatcher/CCKeypadDispatcher.h"
#include "label_nodes/CCLabelBMFont.h"
#include "label_nodes/CCLabelAtlasStatsFactory.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "layers_scenes_transitions_nodes/CCTransition.h"
#include "math/gl_matrix.h"
#include "math/mat4.h"
#include "math/vec3.h"
#include "platform/CCAccelerometer.h"
#include "platform/CCFileUtils.h"
#include "platform/CCGL.h"
#include "platform/CCHash.h"
#include "platform/CCImage.h"
#include "platform/linux/FrameClock.h"
#include "platform/linux/view/CCEGLView.h"
#include "shaders/CCShaderCache.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/CCPointExtension.h"
#include "support/OwnedThread.h"
#include "support/ShutdownRegistry.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
#include "shaders/ccGLStateCache.h"
#include "support/CCNotificationCenter.h"
#include "support/user_default/CCUserDefault.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

NS_CC_BEGIN

CCDirector* CCDirector::s_SharedDirector = nullptr;
// showStats reads this before drawing its labels and zeroes it after them, so the labels' own
// draws are neither shown nor carried into the next frame.
unsigned int g_uNumberOfDraws = 0;

// snprintf cuts the statistics texts to 31 characters plus the terminator.
static const int kStatsBufferSize = 32;

// createStatsLabel uses the same key to add the texture and to remove it before a rebuild, so both
// must stay in step.
static const char* const kStatsTextureKey = "cc_fps_images";

// The static pointer is set before init() runs, so code reached from init() that asks for the
// director gets this object instead of creating a second one. The reference from new is the one
// purgeDirector releases at the end.
CCDirector* CCDirector::sharedDirector()
{
    if (!s_SharedDirector)
    {
        s_SharedDirector = new CCDisplayLinkDirector();
        s_SharedDirector->init();
    }
    return s_SharedDirector;
}

// The frame clock and the label factory are set here and not in init(), which therefore leaves
// them as they are. m_pszFPS starts null so that the destructor can delete it even if init() did
// not run.
CCDirector::CCDirector()
    : m_pAccelerometer(nullptr)
    , m_fDeltaTime(0.0f)
    , m_bPurgeRequested(false)
    , m_pobOpenGLView(nullptr)
    , m_dAnimationInterval(1.0 / 60)
    , m_dOldAnimationInterval(1.0 / 60)
    , m_bDisplayStats(false)
    , m_fAccumDt(0.0f)
    , m_fFrameRate(0.0f)
    , m_bPaused(false)
    , m_uTotalFrames(0)
    , m_uFrames(0)
    , m_fSecondsPerFrame(0.0f)
    , m_bSendCleanupToScene(false)
    , m_dLastUpdate(0.0)
    , m_bNextDeltaTimeZero(false)
    , m_eProjection(kCCDirectorProjectionDefault)
    , m_fContentScaleFactor(1.0f)
    , m_pszFPS(nullptr)
    , m_pFrameClock(FrameClock::monotonic())
    , m_pStatsLabelFactory(CCLabelAtlasStatsFactory::sharedFactory())
{
    CCLOGINFO("alloc CCDirector %p", (void*)this);
}

// Configuration is read first, then the scene state and counters are emptied, then the services
// are created. No view exists yet: the window size stays zero until setOpenGLView.
bool CCDirector::init()
{
    setDefaultValues();

    m_pRunningScene.reset();
    m_pNextScene.reset();
    m_pNotificationNode.reset();
    m_pobScenesStack.adopt(this, new CCArray(), "CCDirector::init");
    m_pobScenesStack->init();

    m_fAccumDt = 0.0f;
    m_fFrameRate = 0.0f;
    releaseStatsLabels();
    m_uTotalFrames = m_uFrames = 0;

    m_pszFPS = new char[kStatsBufferSize];
    m_pszFPS[0] = '\0';
    m_dLastUpdate = 0.0;
    m_fSecondsPerFrame = 0.0f;
    m_bPaused = false;
    m_bPurgeRequested = false;
    m_bNextDeltaTimeZero = false;

    m_obWinSizeInPoints = CCSizeZero;
    m_pobOpenGLView = nullptr;
    m_fContentScaleFactor = 1.0f;

    m_pScheduler.adopt(this, new CCScheduler(), "CCDirector::init");
    m_pActionManager.adopt(this, new CCActionManager(), "CCDirector::init");
    // Actions advance because the scheduler updates the action manager on its tick. System
    // priority puts that ahead of ordinary updates, so nodes see positions already moved by this
    // frame's actions.
    m_pScheduler->scheduleUpdateForTarget(m_pActionManager, kCCPrioritySystem, false);

    m_pTouchDispatcher.adopt(this, new CCTouchDispatcher(), "CCDirector::init");
    m_pTouchDispatcher->init();
    m_pKeypadDispatcher.adopt(this, new CCKeypadDispatcher(), "CCDirector::init");
    m_pAccelerometer = new CCAccelerometer();

    // A base autorelease pool for objects autoreleased outside a narrower pool; the destructor
    // pops it.
    CCPoolManager::sharedPoolManager()->push();
    return true;
}

CCDirector::~CCDirector()
{
    CCLOGINFO("deallocing CCDirector %p", (void*)this);
    // In this order: the scenes before the managers they ran on.
    releaseStatsLabels();
    m_pRunningScene.reset();
    m_pNextScene.reset();
    m_pNotificationNode.reset();
    m_pobScenesStack.reset();
    m_pScheduler.reset();
    m_pActionManager.reset();
    m_pTouchDispatcher.reset();
    m_pKeypadDispatcher.reset();
    CC_SAFE_DELETE(m_pAccelerometer);

    // Popped after the members are gone, so that objects autoreleased during their teardown still
    // have a pool to land in and are freed with it.
    CCPoolManager::sharedPoolManager()->pop();
    CCPoolManager::purgePoolManager();

    delete[] m_pszFPS;
    m_pszFPS = nullptr;
    // Cleared last: destructors run by the resets above still find this director through
    // existingDirector(), and a later sharedDirector() starts afresh.
    s_SharedDirector = nullptr;
}

uint32_t CCDirector::getClassTypeInfo()
{
    static const uint32_t id = class_hash_code(typeid(CCDirector));
    return id;
}

// Copies the settings into members, with a default for a missing key. The projection is just
// remembered here; its matrices are loaded when setGLDefaultValues runs for a view.
void CCDirector::setDefaultValues()
{
    CCConfiguration* conf = CCConfiguration::sharedConfiguration();

    const double fps = conf->getNumber("lantern.x.fps", 60);
    // The setting is frames per second and the members hold seconds: 60 gives about 0.0167, 30
    // gives about 0.0333.
    m_dOldAnimationInterval = m_dAnimationInterval = 1.0 / fps;

    m_bDisplayStats = conf->getBool("lantern.x.display_fps", false);

    const char* projection = conf->getCString("lantern.x.gl.projection", "3d");
    if (std::strcmp(projection, "3d") == 0)
    {
        m_eProjection = kCCDirectorProjection3D;
    }
    else if (std::strcmp(projection, "2d") == 0)
    {
        m_eProjection = kCCDirectorProjection2D;
    }
    else if (std::strcmp(projection, "custom") == 0)
    {
        m_eProjection = kCCDirectorProjectionCustom;
    }
    else
    {
        // m_eProjection is not assigned on this branch, so it keeps the value it had.
        CCAssert(false, "Invalid projection value");
    }

    // A name other than these three leaves the default texture format unchanged.
    const char* pixelFormat = conf->getCString("lantern.x.texture.pixel_format_for_png", "rgba8888");
    if (std::strcmp(pixelFormat, "rgba8888") == 0)
    {
        CCTexture2D::setDefaultAlphaPixelFormat(kCCTexture2DPixelFormat_RGBA8888);
    }
    else if (std::strcmp(pixelFormat, "rgba4444") == 0)
    {
        CCTexture2D::setDefaultAlphaPixelFormat(kCCTexture2DPixelFormat_RGBA4444);
    }
    else if (std::strcmp(pixelFormat, "rgba5551") == 0)
    {
        CCTexture2D::setDefaultAlphaPixelFormat(kCCTexture2DPixelFormat_RGB5A1);
    }

    CCTexture2D::PVRImagesHavePremultipliedAlpha(
        conf->getBool("lantern.x.texture.pvrv2_has_alpha_premultiplied", false));
}

// m_dLastUpdate still holds a time read from the previous clock, so the next delta spans both
// clocks. calculateDeltaTime's limits keep that one result between 0 and 0.2 seconds.
void CCDirector::setFrameClock(FrameClock* clock)
{
    m_pFrameClock = clock ? clock : FrameClock::monotonic();
}

// --- frame ---------------------------------------------------------------------------------

void CCDirector::drawScene()
{
    // Comes first because the scheduler tick, the statistics and calculateMPF all use the delta or
    // the start time it records.
    calculateDeltaTime();

    // A paused director still clears, draws and swaps, so the picture stays on screen while
    // scheduled updates and actions stand still.
    if (!m_bPaused)
    {
        m_pScheduler->update(m_fDeltaTime);
    }

    // The stencil is cleared with the depth: the two share one packed buffer, which cleared
    // whole is a plain fill, while depth alone is a masked read-modify-write of every pixel.
    // Nothing reads the stencil left from an earlier frame.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    // Placed after the scheduler tick, so a scene change requested by an update is already visible
    // in this frame, and before the visits, so that a scene is not switched while it is being
    // drawn.
    if (m_pNextScene)
    {
        setNextScene();
    }

    // The visits work on a copy of the current matrix. The matching pop restores the camera set by
    // setProjection; without the pair, leftover transforms would carry into the next frame.
    kmGLPushMatrix();
    if (m_pRunningScene)
    {
        m_pRunningScene->visit();
    }
    // Drawn after the scene and before the statistics, which with the depth test off puts it above
    // the one and below the other.
    if (m_pNotificationNode)
    {
        m_pNotificationNode->visit();
    }
    if (m_bDisplayStats)
    {
        showStats();
    }
    kmGLPopMatrix();

    m_uTotalFrames++;

    if (m_pobOpenGLView)
    {
        m_pobOpenGLView->swapBuffers();
    }
    // Measured after the swap, so the figure includes the time spent in swapBuffers. showStats
    // displays it in a later frame.
    if (m_bDisplayStats)
    {
        calculateMPF();
    }
}

// Turns clock readings into the step handed to the scheduler. With a last time of 10.000, a
// reading of 10.016 gives 0.016, a reading of 9.9 gives 0, and a reading of 15.0 gives 1/60.
void CCDirector::calculateDeltaTime()
{
    const double now = m_pFrameClock->now();
    if (m_bNextDeltaTimeZero)
    {
        // One-shot: the flag is used up here, and m_dLastUpdate still moves below, so the
        // following frame measures normally.
        m_fDeltaTime = 0.0f;
        m_bNextDeltaTimeZero = false;
    }
    else
    {
        m_fDeltaTime = (float)(now - m_dLastUpdate);
        // Written as a negated test so that a NaN, which fails every comparison, also becomes
        // zero.
        if (!(m_fDeltaTime > 0.0f))
        {
            m_fDeltaTime = 0.0f;
        }
    }

    // After a long stall, or on a first frame where m_dLastUpdate is still 0, the real gap would
    // make actions and timers leap. One ordinary frame is used instead.
    if (m_fDeltaTime > 0.2f)
    {
        m_fDeltaTime = 1 / 60.0f;
    }
    m_dLastUpdate = now;
}

// m_dLastUpdate is the start of this frame, recorded by calculateDeltaTime, so the difference is
// the time the frame has taken so far.
void CCDirector::calculateMPF()
{
    m_fSecondsPerFrame = (float)(m_pFrameClock->now() - m_dLastUpdate);
}

void CCDirector::pause()
{
    // A second pause would save the slow paused interval as the one to restore, and resume would
    // then stay at four frames a second.
    if (m_bPaused)
    {
        return;
    }
    // Saved before the call below changes the interval.
    m_dOldAnimationInterval = m_dAnimationInterval;
    setAnimationInterval(1 / 4.0);
    m_bPaused = true;
}

void CCDirector::resume()
{
    if (!m_bPaused)
    {
        return;
    }
    setAnimationInterval(m_dOldAnimationInterval);
    // Moves the reference time to now, so that the time spent paused is not counted in the next
    // delta.
    m_dLastUpdate = m_pFrameClock->now();
    m_bPaused = false;
    m_fDeltaTime = 0.0f;
}

// --- scenes --------------------------------------------------------------------------------

void CCDirector::runWithScene(CCScene* pScene)
{
    CCAssertOrReturn(pScene != nullptr, "the scene should not null");
    // The running scene stays null until the first drawScene, so this check alone does not catch a
    // second call made before that frame; the test below reports it.
    CCAssertOrReturn(m_pRunningScene == nullptr, "m_pRunningScene should be null");
    if (m_pNextScene)
    {
        CCLog("CCDirector: runWithScene: a first scene is already waiting for the first frame; it never enters, "
              "the new scene is pushed over it");
    }
    pushScene(pScene);
    startAnimation();
}

// Places the scene on top of the stack and marks it as next; it enters at the coming switch in
// drawScene.
void CCDirector::pushScene(CCScene* pScene)
{
    CCAssertOrReturn(pScene != nullptr, "the scene should not null");
    // Done before the stack is touched: if the scene is not accepted, the stack stays as it was.
    if (!m_pNextScene.set(this, pScene, "CCDirector::pushScene"))
        return;
    // The outgoing scene remains on the stack and may come back, so its actions and scheduled
    // callbacks must survive the switch.
    m_bSendCleanupToScene = false;
    m_pobScenesStack->addObject(pScene);
}

// Swaps the top of the stack for the new scene. The old one stays alive through m_pRunningScene
// until the switch has sent its exit events.
void CCDirector::replaceScene(CCScene* pScene)
{
    CCAssertOrReturn(m_pRunningScene != nullptr, "Use runWithScene: instead to start the director");
    CCAssertOrReturn(pScene != nullptr, "the scene should not be null");
    CCTransitionScene* transition = dynamic_cast<CCTransitionScene*>(m_pRunningScene.get());
    // Asking again for the scene that is already waiting, or for the incoming scene of the running
    // transition, drops nothing and so is not logged.
    if (m_pNextScene && m_pNextScene != pScene)
    {
        CCLog("CCDirector: replaceScene: the scene set by an earlier scene change of this frame is dropped before "
              "it entered; only the frame's last change takes effect");
    }
    else if (transition && transition->getInScene() != pScene)
    {
        CCLog("CCDirector: replaceScene while a transition runs: the transition and its incoming scene are dropped, "
              "and the new scene runs without its enter events");
    }
    if (!m_pNextScene.set(this, pScene, "CCDirector::replaceScene"))
        return;
    const unsigned int index = m_pobScenesStack->count();
    // The replaced scene is no longer on the stack, so setNextScene is told to clean it up as it
    // leaves.
    m_bSendCleanupToScene = true;
    // The stack can be empty while a scene still runs, for instance after popScene took the last
    // one. Otherwise the top is replaced: with three scenes, index 2.
    if (index == 0)
    {
        m_pobScenesStack->addObject(pScene);
    }
    else
    {
        m_pobScenesStack->replaceObjectAtIndex(index - 1, pScene);
    }
}

// With scenes A and B stacked, removing B leaves a count of 1, so index 0, A, becomes next, and B
// is cleaned up at the switch. Popping the sole scene requests the end of the director, and that
// scene keeps running until the purge.
void CCDirector::popScene()
{
    CCAssertOrReturn(m_pRunningScene != nullptr, "running scene should not null");
    m_pobScenesStack->removeLastObject();
    const unsigned int c = m_pobScenesStack->count();
    if (c == 0)
    {
        end();
    }
    else
    {
        m_bSendCleanupToScene = true;
        m_pNextScene.set(this, static_cast<CCScene*>(m_pobScenesStack->objectAtIndex(c - 1)), "CCDirector::popScene");
    }
}

void CCDirector::popToRootScene()
{
    popToSceneStackLevel(1);
}

// Keeps the lowest scenes up to the given level and removes those above at once, without waiting
// for the switch. With four scenes and level 2, the fourth and third go and the second becomes
// next. Level 0 ends the director; a level at or above the current count changes nothing.
void CCDirector::popToSceneStackLevel(int level)
{
    CCAssertOrReturn(m_pRunningScene != nullptr, "A running Scene is needed");
    if (level < 0)
    {
        CCLog("CCDirector: popToSceneStackLevel(%d) ignored: negative level", level);
        return;
    }
    // Converted to int so that the comparisons with the signed level are signed too.
    int c = (int)m_pobScenesStack->count();
    if (level == 0)
    {
        end();
        return;
    }
    if (level >= c)
    {
        return;
    }

    while (c > level)
    {
        CCScene* current = static_cast<CCScene*>(m_pobScenesStack->lastObject());
        // Scenes lower in the stack normally left the stage when another covered them, so exit
        // events go just to one still running, while cleanup goes to every removed scene.
        if (current->isRunning())
        {
            current->onExitTransitionDidStart();
            current->onExit();
        }
        current->cleanup();
        // Removed last, because the stack may hold the final reference to the scene used above.
        m_pobScenesStack->removeLastObject();
        c--;
    }

    m_pNextScene.set(this, static_cast<CCScene*>(m_pobScenesStack->lastObject()), "CCDirector::popToSceneStackLevel");
    // The removed scenes were cleaned in the loop, so setNextScene must not clean the outgoing one
    // again.
    m_bSendCleanupToScene = false;
}

// Makes the waiting scene the running one. Transitions change who sends the events: a transition
// coming in deals with the outgoing scene itself, and when a transition gives way, its incoming
// scene has already entered during it. Exit and enter events are therefore skipped in those cases.
void CCDirector::setNextScene()
{
    // Found out now because m_pRunningScene is overwritten before the answer is used below.
    const bool runningIsTransition = dynamic_cast<CCTransitionScene*>(m_pRunningScene.get()) != nullptr;
    const bool newIsTransition = dynamic_cast<CCTransitionScene*>(m_pNextScene.get()) != nullptr;

    if (!newIsTransition)
    {
        // A scene popped by popToSceneStackLevel has already left the stage.
        if (m_pRunningScene && m_pRunningScene->isRunning())
        {
            m_pRunningScene->onExitTransitionDidStart();
            m_pRunningScene->onExit();
        }
        if (m_bSendCleanupToScene && m_pRunningScene)
        {
            m_pRunningScene->cleanup();
        }
    }

    // Read after the outgoing scene's handlers: a change they asked for is the frame's last one.
    // The next scene's reference passes to the running one; a change asked for by the entering
    // scene's handlers below waits for the next frame.
    m_pRunningScene.set(this, m_pNextScene, "CCDirector::setNextScene");
    // Left set, it would make drawScene repeat the switch in the next frame.
    m_pNextScene.reset();

    if (!runningIsTransition && m_pRunningScene)
    {
        m_pRunningScene->onEnter();
        m_pRunningScene->onEnterTransitionDidFinish();
    }
}

// --- services ------------------------------------------------------------------------------

void CCDirector::setScheduler(CCScheduler* pScheduler)
{
    // The action manager's update was registered by init() on the scheduler of that time; this
    // call does not carry it over to the new one.
    m_pScheduler.set(this, pScheduler, "CCDirector::setScheduler");
}

void CCDirector::setActionManager(CCActionManager* pActionManager)
{
    m_pActionManager.set(this, pActionManager, "CCDirector::setActionManager");
}

void CCDirector::setTouchDispatcher(CCTouchDispatcher* pTouchDispatcher)
{
    // setOpenGLView is where a dispatcher becomes the view's touch delegate and is switched on, so
    // one installed before the view is connected by that call.
    m_pTouchDispatcher.set(this, pTouchDispatcher, "CCDirector::setTouchDispatcher");
}

void CCDirector::setKeypadDispatcher(CCKeypadDispatcher* pKeypadDispatcher)
{
    m_pKeypadDispatcher.set(this, pKeypadDispatcher, "CCDirector::setKeypadDispatcher");
}

void CCDirector::setAccelerometer(CCAccelerometer* pAccelerometer)
{
    // The director owns this plain pointer and deletes the old object. The comparison keeps it
    // from deleting the very object being installed.
    if (m_pAccelerometer != pAccelerometer)
    {
        CC_SAFE_DELETE(m_pAccelerometer);
        m_pAccelerometer = pAccelerometer;
    }
}

void CCDirector::setNotificationNode(CCNode* node)
{
    // drawScene visits this node directly; the director sends it no enter or exit events.
    m_pNotificationNode.set(this, node, "CCDirector::setNotificationNode");
}

// --- end of life ---------------------------------------------------------------------------

void CCDirector::purgeDirector()
{
    // Stops scheduled callbacks first, so that none fires into scenes and services while they are
    // being taken down.
    m_pScheduler->unscheduleAll();
    if (m_pTouchDispatcher)
    {
        m_pTouchDispatcher->removeAllDelegates();
    }

    if (CCTransitionScene* transition = dynamic_cast<CCTransitionScene*>(m_pRunningScene.get()))
    {
        // A transition has two scenes partway through their events, so it winds them up itself,
        // given the pending cleanup flag.
        transition->endWithDirector(m_bSendCleanupToScene);
    }
    else if (m_pRunningScene)
    {
        m_pRunningScene->onExitTransitionDidStart();
        m_pRunningScene->onExit();
        m_pRunningScene->cleanup();
    }
    m_pRunningScene.reset();
    m_pNextScene.reset();
    m_pobScenesStack->removeAllObjects();
    // No action runs again: one still held for a node outside the scenes (paused for good) would
    // keep the node, and the node this manager, for ever.
    if (m_pActionManager)
    {
        m_pActionManager->removeAllActions();
    }

    stopAnimation();

    // The labels draw with a cached texture, so they go before the texture cache.
    releaseStatsLabels();

    // The workers report through the scheduler emptied above, so nothing they make is delivered;
    // they end before the file utilities and caches they read go.
    ShutdownRegistry::runStage(ShutdownRegistry::kWorkers);

    // A worker the stage let go (it did not end within the shutdown limit) may still read any of
    // them: none is purged, and they live on to the process's end.
    if (unsigned int running = OwnedThread::letGoRunning())
    {
        CCLog("CCDirector: %u worker(s) still run past the shutdown limit; the caches and services are not purged",
              running);
    }
    else
    {
        // Holders go before what they hold: animations refer to sprite frames, and sprite frames
        // refer to textures.
        CCLabelBMFont::purgeCachedData();
        ccDrawFree();
        CCAnimationCache::purgeSharedAnimationCache();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCTextureCache::purgeSharedTextureCache();
        CCShaderCache::purgeSharedShaderCache();
        CCFileUtils::purgeFileUtils();
        CCConfiguration::purgeConfiguration();
        CCUserDefault::purgeSharedUserDefault();
        CCNotificationCenter::purgeNotificationCenter();
    }

    // Forgets the remembered GL state, since it will not match a future context. This and the
    // error check come before the view ends, while the context is still there.
    ccGLInvalidateStateCache();
    CHECK_GL_ERROR_DEBUG();

    if (m_pobOpenGLView)
    {
        m_pobOpenGLView->end();
        // Cleared so that code running during the rest of the teardown sees that there is no view.
        m_pobOpenGLView = nullptr;
    }

    // Gives up the reference created in sharedDirector. This may run the destructor, so nothing
    // may use the object afterwards.
    release();
}

void CCDirector::purgeCachedData()
{
    CCLabelBMFont::purgeCachedData();
    // Texture removal makes GL calls, so it is tied to having a view.
    if (s_SharedDirector && s_SharedDirector->getOpenGLView())
    {
        // Sprite frames keep their textures in use; purging them first lets removeUnusedTextures
        // find those textures unused.
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCTextureCache::sharedTextureCache()->removeUnusedTextures();
        CCTextureCache::sharedTextureCache()->dumpCachedTextureInfo();
    }
    CCFileUtils::sharedFileUtils()->purgeCachedEntries();
}

// --- view, projection, statistics ----------------------------------------------------------

void CCDirector::setOpenGLView(CCEGLView* pobOpenGLView)
{
    CCAssertOrReturn(pobOpenGLView != nullptr, "opengl view should not be null");
    if (m_pobOpenGLView == pobOpenGLView)
    {
        return;
    }

    // Probing the driver needs a current GL context, so the view must have created its own before
    // it is passed in.
    CCConfiguration* conf = CCConfiguration::sharedConfiguration();
    conf->gatherGPUInfo();
    conf->dumpInfo();

    // The director owns the view: the previous one is destroyed here, and the new one is destroyed
    // or ended by the director later.
    delete m_pobOpenGLView;
    m_pobOpenGLView = pobOpenGLView;

    // Must precede the next two calls' use of the view: the projection is built from this size,
    // and the labels are placed at the new view's visible origin.
    m_obWinSizeInPoints = m_pobOpenGLView->getDesignResolutionSize();
    createStatsLabel();
    setGLDefaultValues();
    CHECK_GL_ERROR_DEBUG();

    if (m_pTouchDispatcher)
    {
        m_pobOpenGLView->setTouchDelegate(m_pTouchDispatcher);
        m_pTouchDispatcher->setDispatchEvents(true);
    }
}

void CCDirector::setGLDefaultValues()
{
    CCAssertOrReturn(m_pobOpenGLView != nullptr, "opengl view should not be null");
    setAlphaBlending(true);
    setDepthTest(false);
    setProjection(m_eProjection);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

void CCDirector::setAlphaBlending(bool bOn)
{
    if (bOn)
    {
        // Expects colours already multiplied by their alpha. A red of 0.5 at alpha 0.5 over a red
        // of 0.4 gives 0.5 + 0.4 * 0.5 = 0.7.
        ccGLBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    else
    {
        ccGLBlendFunc(GL_ONE, GL_ZERO);
    }
    CHECK_GL_ERROR_DEBUG();
}

void CCDirector::setDepthTest(bool bOn)
{
    if (bOn)
    {
        glClearDepthf(1.0f);
        glEnable(GL_DEPTH_TEST);
        // Equal depth passes, so nodes lying in the same plane still cover one another in drawing
        // order.
        glDepthFunc(GL_LEQUAL);
    }
    else
    {
        glDisable(GL_DEPTH_TEST);
    }
    CHECK_GL_ERROR_DEBUG();
}

void CCDirector::setViewport()
{
    if (m_pobOpenGLView)
    {
        m_pobOpenGLView->setViewPortInPoints(0, 0, m_obWinSizeInPoints.width, m_obWinSizeInPoints.height);
    }
}

// The eye distance at which the 60 degree view of setProjection spans almost exactly the window
// height at z = 0. For a height of 640 the distance is about 553.3, and the visible height there
// is about 639.
float CCDirector::getZEye() const
{
    return m_obWinSizeInPoints.height / 1.1566f;
}

// Sets the viewport and rebuilds both matrices from the window size, so it has to run again when
// that size changes. The 2D and 3D cases finish in model-view mode, which is the stack drawScene
// then pushes.
void CCDirector::setProjection(ccDirectorProjection kProjection)
{
    const CCSize size = m_obWinSizeInPoints;
    setViewport();

    switch (kProjection)
    {
    case kCCDirectorProjection2D:
    {
        kmMat4 orthoMatrix;
        kmGLMatrixMode(MATRIX_MODE_PROJECTION);
        kmGLLoadIdentity();
        // One unit is one point, with the origin at the bottom left; z from -1024 to 1024 is kept.
        kmMat4OrthographicProjection(&orthoMatrix, 0, size.width, 0, size.height, -1024, 1024);
        kmGLMultMatrix(&orthoMatrix);
        kmGLMatrixMode(MATRIX_MODE_MODELVIEW);
        kmGLLoadIdentity();
        break;
    }
    case kCCDirectorProjection3D:
    {
        const float zeye = getZEye();
        kmMat4 matrixPerspective, matrixLookup;
        kmGLMatrixMode(MATRIX_MODE_PROJECTION);
        kmGLLoadIdentity();
        // The far plane is twice the eye distance, which puts the z = 0 plane halfway: at a height
        // of 640, 553.3 of about 1106.7.
        kmMat4PerspectiveProjection(&matrixPerspective, 60, (GLfloat)size.width / size.height, 0.1f, zeye * 2);
        kmGLMultMatrix(&matrixPerspective);

        kmGLMatrixMode(MATRIX_MODE_MODELVIEW);
        kmGLLoadIdentity();
        kmVec3 eye, center, up;
        kmVec3Fill(&eye, size.width / 2, size.height / 2, zeye);
        kmVec3Fill(&center, size.width / 2, size.height / 2, 0.0f);
        kmVec3Fill(&up, 0.0f, 1.0f, 0.0f);
        kmMat4LookAt(&matrixLookup, &eye, &center, &up);
        kmGLMultMatrix(&matrixLookup);
        break;
    }
    // The matrices are left to the caller; the viewport has still been set above.
    case kCCDirectorProjectionCustom:
        break;
    default:
        CCLog("CCDirector: unrecognized projection");
        break;
    }

    m_eProjection = kProjection;
    ccSetProjectionMatrixDirty();
}

CCSize CCDirector::getWinSizeInPixels() const
{
    return CCSize(m_obWinSizeInPoints.width * m_fContentScaleFactor,
                  m_obWinSizeInPoints.height * m_fContentScaleFactor);
}

CCSize CCDirector::getVisibleSize()
{
    return m_pobOpenGLView ? m_pobOpenGLView->getVisibleSize() : CCSizeZero;
}

CCPoint CCDirector::getVisibleOrigin()
{
    return m_pobOpenGLView ? m_pobOpenGLView->getVisibleOrigin() : CCPointZero;
}

void CCDirector::setContentScaleFactor(float scaleFactor)
{
    // An unchanged factor is ignored, which spares a rebuild of the labels and their texture.
    if (scaleFactor != m_fContentScaleFactor)
    {
        m_fContentScaleFactor = scaleFactor;
        createStatsLabel();
    }
}

// Projection times model-view, the product that takes a point from GL coordinates to clip space.
static void glToClipTransform(kmMat4* transform)
{
    kmMat4 projection, modelview;
    kmGLGetMatrix(MATRIX_MODE_PROJECTION, &projection);
    kmGLGetMatrix(MATRIX_MODE_MODELVIEW, &modelview);
    kmMat4Multiply(transform, &projection, &modelview);
}

// Maps the point to clip space, flipping y, and sends it back through the inverse matrix. In 2D
// with a 480 x 320 window, (120, 80) becomes clip (-0.5, 0.5) and then GL (120, 240). Without a
// window size or a usable inverse the point is returned unchanged.
CCPoint CCDirector::convertToGL(const CCPoint& uiPoint)
{
    const CCSize& size = m_obWinSizeInPoints;
    if (size.width <= 0 || size.height <= 0)
    {
        return uiPoint;
    }
    kmMat4 transform, inverse;
    glToClipTransform(&transform);
    if (!kmMat4Inverse(&inverse, &transform) || transform.mat[15] == 0.0f)
    {
        return uiPoint;
    }

    // The clip depth of the GL origin, taken from the matrix's last column. Using it makes the
    // result land on the z = 0 plane, which matters in perspective, where x and y depend on depth.
    const float zClip = transform.mat[14] / transform.mat[15];
    kmVec3 clip, glCoord;
    kmVec3Fill(&clip, 2.0f * uiPoint.x / size.width - 1.0f, 1.0f - 2.0f * uiPoint.y / size.height, zClip);
    kmVec3TransformCoord(&glCoord, &clip, &inverse);
    return CCPoint(glCoord.x, glCoord.y);
}

// The reverse of convertToGL for a point at z = 0: in the same 480 x 320 example, GL (120, 240)
// has clip (-0.5, 0.5) and returns to (120, 80).
CCPoint CCDirector::convertToUI(const CCPoint& glPoint)
{
    const CCSize& size = m_obWinSizeInPoints;
    kmMat4 transform;
    glToClipTransform(&transform);

    kmVec3 clipCoord, glCoord;
    kmVec3Fill(&glCoord, glPoint.x, glPoint.y, 0.0f);
    kmVec3TransformCoord(&clipCoord, &glCoord, &transform);
    return CCPoint((float)(size.width * (clipCoord.x * 0.5 + 0.5)),
                   (float)(size.height * (-clipCoord.y * 0.5 + 0.5)));
}

void CCDirector::setStatsLabelFactory(CCStatsLabelFactory* factory)
{
    if (m_pStatsLabelFactory == factory)
    {
        return;
    }
    // Labels are updated through the factory that made them, so the old ones go before the pointer
    // changes. With a null factory, no new ones are made.
    releaseStatsLabels();
    m_pStatsLabelFactory = factory;
    if (m_pobOpenGLView)
    {
        createStatsLabel();
    }
}

void CCDirector::releaseStatsLabels()
{
    m_pFPSLabel.reset();
    m_pSPFLabel.reset();
    m_pDrawsLabel.reset();
}

void CCDirector::getFPSImageData(unsigned char** datapointer, unsigned int* length)
{
    *datapointer = cc_fps_images_png;
    *length = cc_fps_images_len();
}

// Builds the three labels from the embedded image, or leaves none at all. A rebuild first drops
// the old labels and their cached texture, so that the texture is made anew.
void CCDirector::createStatsLabel()
{
    if (m_pFPSLabel && m_pSPFLabel)
    {
        releaseStatsLabels();
        CCTextureCache::sharedTextureCache()->removeTextureForKey(kStatsTextureKey);
        CCFileUtils::sharedFileUtils()->purgeCachedEntries();
    }
    if (!m_pStatsLabelFactory)
    {
        return;
    }

    // The small 16-bit format is meant for this texture alone; the previous default has to be put
    // back on both the failure and the normal path.
    const CCTexture2DPixelFormat currentFormat = CCTexture2D::defaultAlphaPixelFormat();
    CCTexture2D::setDefaultAlphaPixelFormat(kCCTexture2DPixelFormat_RGBA4444);

    unsigned char* data = nullptr;
    unsigned int dataLength = 0;
    getFPSImageData(&data, &dataLength);

    CCScopedRef<CCImage> image =
        ccScopedIfInit<CCImage>([&](CCImage* p) { return p->initWithImageData(data, (int)dataLength); });
    if (!image)
    {
        CCLog("%s", "Fails: init fps_images");
        CCTexture2D::setDefaultAlphaPixelFormat(currentFormat);
        return;
    }
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addUIImage(image.get(), kStatsTextureKey);
    image.reset();

    const float factor = 1.0f;
    if (texture)
    {
        m_pFPSLabel.adopt(this, m_pStatsLabelFactory->createLabel("00.0", texture), "CCDirector::createStatsLabel");
        m_pSPFLabel.adopt(this, m_pStatsLabelFactory->createLabel("0.000", texture), "CCDirector::createStatsLabel");
        m_pDrawsLabel.adopt(this, m_pStatsLabelFactory->createLabel("000", texture), "CCDirector::createStatsLabel");
    }
    CCTexture2D::setDefaultAlphaPixelFormat(currentFormat);
    // showStats needs all three labels, so a partial set is released.
    if (!m_pFPSLabel || !m_pSPFLabel || !m_pDrawsLabel)
    {
        releaseStatsLabels();
        return;
    }
    m_pFPSLabel->setScale(factor);
    m_pSPFLabel->setScale(factor);
    m_pDrawsLabel->setScale(factor);

    // Rows are 17 points apart, upwards from the visible origin: frame rate at 0, seconds per
    // frame at 17, draws at 34.
    const CCPoint origin = getVisibleOrigin();
    m_pDrawsLabel->setPosition(ccpAdd(CCPoint(0, 34 * factor), origin));
    m_pSPFLabel->setPosition(ccpAdd(CCPoint(0, 17 * factor), origin));
    m_pFPSLabel->setPosition(origin);
}

// Counts frames and their deltas, and refreshes the texts after more than half a second so that
// they stay readable. 31 frames of 1/60 s add up to about 0.517 s and show as 60.0. Stalls enter
// the sum as calculateDeltaTime limited them.
void CCDirector::showStats()
{
    m_uFrames++;
    m_fAccumDt += m_fDeltaTime;

    if (m_bDisplayStats && m_pFPSLabel && m_pSPFLabel && m_pDrawsLabel)
    {
        if (m_fAccumDt > 0.5f)
        {
            std::snprintf(m_pszFPS, kStatsBufferSize, "%.3f", m_fSecondsPerFrame);
            m_pStatsLabelFactory->setLabelString(m_pSPFLabel, m_pszFPS);

            m_fFrameRate = m_uFrames / m_fAccumDt;
            m_uFrames = 0;
            m_fAccumDt = 0.0f;

            // Frame rate, then the number of living CCObjects padded to five digits, as in "60.0
            // 00123".
            std::snprintf(m_pszFPS, kStatsBufferSize, "%.1f %05d", m_fFrameRate, CCObject::s_livingCount.load());
            m_pStatsLabelFactory->setLabelString(m_pFPSLabel, m_pszFPS);

            std::snprintf(m_pszFPS, kStatsBufferSize, "%4lu", (unsigned long)g_uNumberOfDraws);
            m_pStatsLabelFactory->setLabelString(m_pDrawsLabel, m_pszFPS);
        }

        m_pDrawsLabel->visit();
        m_pFPSLabel->visit();
        m_pSPFLabel->visit();
    }

    g_uNumberOfDraws = 0;
}

NS_CC_END
