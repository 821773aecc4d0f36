/*
 * Keeps a layer's accelerometer and keypad registrations in step with its time on stage. Two flags
 * hold what the user asked for: the setters act on them at once while the layer runs, otherwise
 * onEnter() applies them, and onExit() undoes the registrations but leaves the flags set for the
 * next entry. Incoming samples and keys go on to the script engine if script listeners exist.
 */
#include "layers_scenes_transitions_nodes/CCLayer.h"

#include "cocoa/ccCreateIfInit.h"
#include "CCDirector.h"
#include "keypad_dispatcher/CCKeypadDispatcher.h"
#include "platform/CCAccelerometer.h"
#include "script_support/CCScriptSupport.h"

NS_CC_BEGIN

CCLayer::CCLayer()
    : m_bAccelerometerEnabled(false)
    , m_bKeypadEnabled(false)
{
    m_nTouchMode = kCCTouchesOneByOne;
    // The position then names the layer's lower left corner, while the anchor set below still
    // makes its centre the pivot for scaling and rotation.
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(CCPoint(0.5f, 0.5f));
}

CCLayer::~CCLayer()
{
}

CCLayer* CCLayer::create()
{
    return ccCreateIfInit<CCLayer>([&](CCLayer* pRet) { return pRet->init(); });
}

bool CCLayer::init()
{
    CCDirector* pDirector = CCDirector::sharedDirector();
    if (!pDirector)
    {
        return false;
    }
    const CCSize winSize = pDirector->getWinSize();
    setContentSize(winSize);
    // CCScene tests touches against the cascade bounding box, so this is what fixes the layer's
    // touch area.
    setCascadeBoundingBox(CCRect(0, 0, winSize.width, winSize.height));
    setTouchEnabled(false);
    m_bAccelerometerEnabled = false;
    return true;
}

bool CCLayer::isAccelerometerEnabled()
{
    return m_bAccelerometerEnabled;
}

void CCLayer::setAccelerometerEnabled(bool enabled)
{
    // Without this test a repeated call would register the same layer twice.
    if (enabled == m_bAccelerometerEnabled)
    {
        return;
    }
    m_bAccelerometerEnabled = enabled;
    if (m_bRunning)
    {
        if (CCAccelerometer* accelerometer = CCDirector::sharedDirector()->getAccelerometer())
        {
            accelerometer->setDelegate(enabled ? this : nullptr);
        }
    }
}

void CCLayer::setAccelerometerInterval(double interval)
{
    // The interval is not stored, so call this after the layer has entered the stage with its
    // accelerometer on; at other times the value is dropped.
    if (m_bAccelerometerEnabled && m_bRunning)
    {
        if (CCAccelerometer* accelerometer = CCDirector::sharedDirector()->getAccelerometer())
        {
            accelerometer->setAccelerometerInterval(static_cast<float>(interval));
        }
    }
}

void CCLayer::didAccelerate(CCAcceleration* pAccelerationValue)
{
    if (m_scriptEventListeners)
    {
        if (CCScriptEngineProtocol* engine = ccScriptEngine())
        {
            engine->executeAccelerometerEvent(this, pAccelerationValue);
        }
    }
}

bool CCLayer::isKeypadEnabled()
{
    return m_bKeypadEnabled;
}

void CCLayer::setKeypadEnabled(bool enabled)
{
    if (enabled == m_bKeypadEnabled)
    {
        return;
    }
    m_bKeypadEnabled = enabled;
    // Off stage the flag alone changes, and onEnter() registers the layer later.
    if (m_bRunning)
    {
        CCKeypadDispatcher* dispatcher = CCDirector::sharedDirector()->getKeypadDispatcher();
        if (enabled)
        {
            dispatcher->addDelegate(this);
        }
        else
        {
            dispatcher->removeDelegate(this);
        }
    }
}

void CCLayer::keyBackClicked()
{
    if (m_scriptEventListeners)
    {
        if (CCScriptEngineProtocol* engine = ccScriptEngine())
        {
            engine->executeLayerKeypadEvent(this, kTypeBackClicked);
        }
    }
}

void CCLayer::keyMenuClicked()
{
    if (m_scriptEventListeners)
    {
        if (CCScriptEngineProtocol* engine = ccScriptEngine())
        {
            engine->executeLayerKeypadEvent(this, kTypeMenuClicked);
        }
    }
}

void CCLayer::onEnter()
{
    CCNode::onEnter();
    CCDirector* pDirector = CCDirector::sharedDirector();
    if (m_bAccelerometerEnabled && pDirector->getAccelerometer())
    {
        pDirector->getAccelerometer()->setDelegate(this);
    }
    if (m_bKeypadEnabled)
    {
        pDirector->getKeypadDispatcher()->addDelegate(this);
    }
}

void CCLayer::onExit()
{
    CCDirector* pDirector = CCDirector::sharedDirector();
    if (m_bAccelerometerEnabled && pDirector->getAccelerometer())
    {
        pDirector->getAccelerometer()->setDelegate(nullptr);
    }
    if (m_bKeypadEnabled)
    {
        pDirector->getKeypadDispatcher()->removeDelegate(this);
    }
    CCNode::onExit();
}

void CCLayer::onEnterTransitionDidFinish()
{
    // In a transition the leaving layer's onExit() may clear the delegate after this layer's
    // onEnter() has set it, so it is set again. The keypad needs no such step, since
    // removeDelegate() names the layer to take out.
    if (m_bAccelerometerEnabled && CCDirector::sharedDirector()->getAccelerometer())
    {
        CCDirector::sharedDirector()->getAccelerometer()->setDelegate(this);
    }
    CCNode::onEnterTransitionDidFinish();
}

NS_CC_END
