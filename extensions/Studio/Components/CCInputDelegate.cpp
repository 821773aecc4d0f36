/*
 * Switches a behaviour object's touch, accelerometer and keypad input on and off, and supplies
 * default handlers for a subclass to override. Each on/off setter first compares the request with
 * its own flag, then stores it and tells the matching dispatcher or the accelerometer. Changing
 * the touch mode or priority while touch is on runs the touch setter twice, off and then on, to
 * register anew. The destructor reads the same flags to decide what to withdraw, so they have to
 * follow every registration.
 */
#include "extensions/Studio/Components/CCInputDelegate.h"

#include "CCDirector.h"
#include "keypad_dispatcher/CCKeypadDispatcher.h"
#include "platform/CCAccelerometer.h"
#include "script_support/CCScriptEventDispatcher.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

NS_CC_EXT_BEGIN

CCInputDelegate::CCInputDelegate()
    : m_bTouchEnabled(false)
    , m_bAccelerometerEnabled(false)
    , m_bKeypadEnabled(false)
    , m_nTouchPriority(0)
    , m_eTouchMode(kCCTouchesAllAtOnce)
{
}

CCInputDelegate::~CCInputDelegate()
{
    // The dispatchers hold a registered owner alive, so only a registration they have not
    // taken over yet can remain; the accelerometer holds its delegate without a reference.
    // After the director's end its dispatchers and accelerometer are gone with it.
    CCDirector* director = CCDirector::existingDirector();
    // existingDirector can answer null, whereas sharedDirector creates a director on demand; a
    // delegate destroyed late must not bring one back.
    if (!director || (!m_bTouchEnabled && !m_bAccelerometerEnabled && !m_bKeypadEnabled))
        return;
    if (m_bTouchEnabled && director->getTouchDispatcher() != nullptr)
        director->getTouchDispatcher()->removeDelegate(this);
    if (m_bKeypadEnabled && director->getKeypadDispatcher() != nullptr)
        director->getKeypadDispatcher()->removeDelegate(this);
    // The accelerometer has a single delegate slot, which another object may have taken since, so
    // it is cleared only while it still points here.
    CCAccelerometer* accelerometer = director->getAccelerometer();
    if (m_bAccelerometerEnabled && accelerometer != nullptr && accelerometer->getDelegate() == this)
        accelerometer->setDelegate(nullptr);
    m_bTouchEnabled = m_bAccelerometerEnabled = m_bKeypadEnabled = false;
}

bool CCInputDelegate::ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent)
{
    CC_UNUSED_PARAM(pTouch);
    CC_UNUSED_PARAM(pEvent);
    // In one-by-one mode true claims the touch, and as the delegate is registered as swallowing,
    // targeted delegates behind it do not see it. An override returns false to let a touch pass.
    return true;
}

void CCInputDelegate::ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent)
{
    CC_UNUSED_PARAM(pTouch);
    CC_UNUSED_PARAM(pEvent);
}

void CCInputDelegate::ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent)
{
    CC_UNUSED_PARAM(pTouch);
    CC_UNUSED_PARAM(pEvent);
}

void CCInputDelegate::ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent)
{
    CC_UNUSED_PARAM(pTouch);
    CC_UNUSED_PARAM(pEvent);
}

void CCInputDelegate::ccTouchesBegan(CCSet* pTouches, CCEvent* pEvent)
{
    CC_UNUSED_PARAM(pTouches);
    CC_UNUSED_PARAM(pEvent);
}

void CCInputDelegate::ccTouchesMoved(CCSet* pTouches, CCEvent* pEvent)
{
    CC_UNUSED_PARAM(pTouches);
    CC_UNUSED_PARAM(pEvent);
}

void CCInputDelegate::ccTouchesEnded(CCSet* pTouches, CCEvent* pEvent)
{
    CC_UNUSED_PARAM(pTouches);
    CC_UNUSED_PARAM(pEvent);
}

void CCInputDelegate::ccTouchesCancelled(CCSet* pTouches, CCEvent* pEvent)
{
    CC_UNUSED_PARAM(pTouches);
    CC_UNUSED_PARAM(pEvent);
}

void CCInputDelegate::didAccelerate(CCAcceleration* pAccelerationValue)
{
    CC_UNUSED_PARAM(pAccelerationValue);
}

bool CCInputDelegate::isTouchEnabled()
{
    return m_bTouchEnabled;
}

void CCInputDelegate::setTouchEnabled(bool enabled)
{
    // A repeated request stops here; otherwise a second true would try to add the same delegate to
    // the dispatcher again.
    if (m_bTouchEnabled == enabled)
        return;
    m_bTouchEnabled = enabled;
    CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher();
    if (dispatcher == nullptr)
        return;
    if (!enabled)
        dispatcher->removeDelegate(this);
    else if (m_eTouchMode == kCCTouchesAllAtOnce)
        dispatcher->addStandardDelegate(this, 0);
    else
        dispatcher->addTargetedDelegate(this, m_nTouchPriority, true);
}

bool CCInputDelegate::isAccelerometerEnabled()
{
    return m_bAccelerometerEnabled;
}

void CCInputDelegate::setAccelerometerEnabled(bool enabled)
{
    if (m_bAccelerometerEnabled == enabled)
        return;
    m_bAccelerometerEnabled = enabled;
    // Turning it on replaces whichever delegate the accelerometer had before.
    if (CCAccelerometer* accelerometer = CCDirector::sharedDirector()->getAccelerometer())
        accelerometer->setDelegate(enabled ? this : nullptr);
}

bool CCInputDelegate::isKeypadEnabled()
{
    return m_bKeypadEnabled;
}

void CCInputDelegate::setKeypadEnabled(bool enabled)
{
    if (m_bKeypadEnabled == enabled)
        return;
    m_bKeypadEnabled = enabled;
    CCKeypadDispatcher* dispatcher = CCDirector::sharedDirector()->getKeypadDispatcher();
    if (dispatcher == nullptr)
        return;
    if (enabled)
        dispatcher->addDelegate(this);
    else
        dispatcher->removeDelegate(this);
}

void CCInputDelegate::setTouchMode(int mode)
{
    if (m_eTouchMode == mode)
        return;
    m_eTouchMode = mode;
    if (m_bTouchEnabled)
    {
        // The first call resets the flag, which lets the second pass the equal-value guard and
        // register with the new mode. Calling setTouchEnabled(true) alone would return at once.
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

int CCInputDelegate::getTouchMode()
{
    return m_eTouchMode;
}

void CCInputDelegate::setTouchPriority(int priority)
{
    if (m_nTouchPriority == priority)
        return;
    m_nTouchPriority = priority;
    if (m_bTouchEnabled)
    {
        // Registered again as for a mode change; in all-at-once mode the delegate still goes in at
        // priority 0, and the new value counts once the mode changes.
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

int CCInputDelegate::getTouchPriority()
{
    return m_nTouchPriority;
}

NS_CC_EXT_END
