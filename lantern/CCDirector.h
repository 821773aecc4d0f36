#ifndef LANTERN_CCDIRECTOR_H
#define LANTERN_CCDIRECTOR_H

#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"
#include "platform/TypeInfo.h"

NS_CC_BEGIN

class CCScheduler;
class CCActionManager;
class CCTouchDispatcher;
class CCKeypadDispatcher;
class CCAccelerometer;

/** Draw calls of the current frame; every drawing class adds one per call. */
extern unsigned int g_uNumberOfDraws;

/** The engine's conductor: owns the per-frame services and runs the frame. */
class CCDirector : public CCObject, public TypeInfo
{
public:
    /** The one director, created (as the display-link director) and initialised on first call. */
    static CCDirector* sharedDirector();

    CCDirector();
    virtual ~CCDirector();

    virtual bool init();
    virtual uint32_t getClassTypeInfo() override;

    virtual void setAnimationInterval(double dValue) = 0;
    virtual void stopAnimation() = 0;
    virtual void startAnimation() = 0;
    virtual void mainLoop() = 0;

    virtual CCScheduler* getScheduler() { return m_pScheduler; }
    virtual void setScheduler(CCScheduler* pScheduler);
    virtual CCActionManager* getActionManager() { return m_pActionManager; }
    virtual void setActionManager(CCActionManager* pActionManager);
    virtual CCTouchDispatcher* getTouchDispatcher() { return m_pTouchDispatcher; }
    virtual void setTouchDispatcher(CCTouchDispatcher* pTouchDispatcher);
    virtual CCKeypadDispatcher* getKeypadDispatcher() { return m_pKeypadDispatcher; }
    virtual void setKeypadDispatcher(CCKeypadDispatcher* pKeypadDispatcher);
    virtual CCAccelerometer* getAccelerometer() { return m_pAccelerometer; }
    virtual void setAccelerometer(CCAccelerometer* pAccelerometer);
    virtual float getDeltaTime() { return m_fDeltaTime; }

    /** A view point (origin top-left) in GL coordinates, through the current projection and
     *  model-view matrices over the window size. */
    CCPoint convertToGL(const CCPoint& uiPoint);

    /** The window size in points (the GL view's design resolution; zero without a view). */
    const CCSize& getWinSize() const { return m_obWinSizeInPoints; }

    double getAnimationInterval() const { return m_dAnimationInterval; }
    bool isPaused() const { return m_bPaused; }
    unsigned int getTotalFrames() const { return m_uTotalFrames; }
    /** Pixels per point (1 by default). */
    float getContentScaleFactor() const { return m_fContentScaleFactor; }
    void setContentScaleFactor(float scaleFactor) { m_fContentScaleFactor = scaleFactor; }

    /** The next main-loop pass purges the director. */
    void end() { m_bPurgeRequested = true; }
    void purgeDirector();

protected:
    CCScheduler* m_pScheduler;
    CCActionManager* m_pActionManager;
    CCTouchDispatcher* m_pTouchDispatcher;
    CCKeypadDispatcher* m_pKeypadDispatcher;
    CCAccelerometer* m_pAccelerometer;
    float m_fDeltaTime;
    bool m_bPurgeRequested;
    double m_dAnimationInterval;
    double m_dOldAnimationInterval;
    bool m_bPaused;
    unsigned int m_uTotalFrames;
    CCSize m_obWinSizeInPoints;
    float m_fContentScaleFactor;

    static CCDirector* s_SharedDirector;
};

NS_CC_END

#endif
