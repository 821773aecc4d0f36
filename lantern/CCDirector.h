#ifndef LANTERN_CCDIRECTOR_H
#define LANTERN_CCDIRECTOR_H

#include "base_nodes/CCOwned.h"
#include "cocoa/CCGeometry.h"
#include "cocoa/CCObject.h"
#include "platform/CCTypeInfo.h"

NS_CC_BEGIN

class CCScheduler;
class CCActionManager;
class CCTouchDispatcher;
class CCKeypadDispatcher;
class CCAccelerometer;
class CCArray;
class CCNode;
class CCScene;
class CCEGLView;
class CCEGLViewProtocol;
class CCStatsLabelFactory;
class FrameClock;

/** Draw calls of the current frame; every drawing class adds one per call. */
extern unsigned int g_uNumberOfDraws;

enum ccDirectorProjection : int
{
    kCCDirectorProjection2D = 0,
    kCCDirectorProjection3D = 1,
    kCCDirectorProjectionCustom = 2,
    kCCDirectorProjectionDefault = kCCDirectorProjection3D,
};

/** The engine's conductor: owns the per-frame services, the GL view and the scene stack,
 *  and runs the frame. */
class CCDirector : public CCObject, public TypeInfo
{
    friend class CCEGLViewProtocol;

public:
    /** The one director, created (as the display-link director) and initialised on first call. */
    static CCDirector* sharedDirector();
    /** The one director while it lives, null before the first sharedDirector() and after its end;
     *  it never makes one. For code that can run once the director has ended (a shutdown step, a
     *  destructor): sharedDirector() there would make a new director that nothing ends. */
    static CCDirector* existingDirector() { return s_SharedDirector; }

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

    // Frame and time
    void drawScene();
    void calculateDeltaTime();
    void setNextDeltaTimeZero(bool bNextDeltaTimeZero) { m_bNextDeltaTimeZero = bNextDeltaTimeZero; }
    bool isNextDeltaTimeZero() const { return m_bNextDeltaTimeZero; }
    unsigned int getTotalFrames() const { return m_uTotalFrames; }
    float getSecondsPerFrame() const { return m_fSecondsPerFrame; }
    double getAnimationInterval() const { return m_dAnimationInterval; }
    void pause();
    void resume();
    bool isPaused() const { return m_bPaused; }

    /** Where frame times come from (not owned); null restores the monotonic clock. */
    void setFrameClock(FrameClock* clock);
    FrameClock* getFrameClock() const { return m_pFrameClock; }

    // Scenes
    void runWithScene(CCScene* pScene);
    void pushScene(CCScene* pScene);
    void replaceScene(CCScene* pScene);
    void popScene();
    void popToRootScene();
    void popToSceneStackLevel(int level);
    CCScene* getRunningScene() { return m_pRunningScene; }
    bool isSendCleanupToScene() const { return m_bSendCleanupToScene; }
    /** The pushed scenes, bottom first. */
    CCArray* getSceneStack() const { return m_pobScenesStack; }

    // Overlay and statistics
    CCNode* getNotificationNode() { return m_pNotificationNode; }
    void setNotificationNode(CCNode* node);
    void setDisplayStats(bool bDisplayStats) { m_bDisplayStats = bDisplayStats; }
    bool isDisplayStats() const { return m_bDisplayStats; }
    /** Installs what the statistics labels are made with (not owned); rebuilds them when a view
     *  is installed. */
    void setStatsLabelFactory(CCStatsLabelFactory* factory);

    // View and projection
    CCEGLView* getOpenGLView() { return m_pobOpenGLView; }
    void setOpenGLView(CCEGLView* pobOpenGLView);
    void setGLDefaultValues();
    void setAlphaBlending(bool bOn);
    void setDepthTest(bool bOn);
    void setProjection(ccDirectorProjection kProjection);
    ccDirectorProjection getProjection() const { return m_eProjection; }
    void setViewport();
    float getZEye() const;

    /** The window size in points (the GL view's design resolution; zero without a view). */
    const CCSize& getWinSize() const { return m_obWinSizeInPoints; }
    CCSize getWinSizeInPixels() const;
    CCSize getVisibleSize();
    CCPoint getVisibleOrigin();
    float getContentScaleFactor() const { return m_fContentScaleFactor; }
    void setContentScaleFactor(float scaleFactor);

    /** A view point (origin top-left) in GL coordinates, through the current projection and
     *  model-view matrices over the window size. */
    CCPoint convertToGL(const CCPoint& uiPoint);
    CCPoint convertToUI(const CCPoint& glPoint);

    void createStatsLabel();
    void showStats();
    void calculateMPF();
    static void getFPSImageData(unsigned char** datapointer, unsigned int* length);

    /** Reads the settings from the engine configuration. */
    void setDefaultValues();

    /** The next main-loop pass purges the director. */
    void end() { m_bPurgeRequested = true; }
    void purgeDirector();
    /** Memory relief: drops what caches can rebuild. */
    void purgeCachedData();

protected:
    void setNextScene();
    void releaseStatsLabels();

    CCOwned<CCScheduler> m_pScheduler{this};
    CCOwned<CCActionManager> m_pActionManager{this};
    CCOwned<CCTouchDispatcher> m_pTouchDispatcher{this};
    CCOwned<CCKeypadDispatcher> m_pKeypadDispatcher{this};
    CCAccelerometer* m_pAccelerometer;  // owning
    float m_fDeltaTime;
    bool m_bPurgeRequested;
    CCEGLView* m_pobOpenGLView;  // owning
    double m_dAnimationInterval;
    double m_dOldAnimationInterval;
    bool m_bDisplayStats;
    float m_fAccumDt;
    float m_fFrameRate;
    CCOwned<CCNode> m_pFPSLabel{this};
    CCOwned<CCNode> m_pSPFLabel{this};
    CCOwned<CCNode> m_pDrawsLabel{this};
    bool m_bPaused;
    unsigned int m_uTotalFrames;
    unsigned int m_uFrames;
    float m_fSecondsPerFrame;
    CCOwned<CCScene> m_pRunningScene{this};
    // Held until it runs: the stack may let go of it first (a push and two pops).
    CCOwned<CCScene> m_pNextScene{this};
    bool m_bSendCleanupToScene;
    CCOwned<CCArray> m_pobScenesStack{this};
    double m_dLastUpdate;
    bool m_bNextDeltaTimeZero;
    ccDirectorProjection m_eProjection;
    CCSize m_obWinSizeInPoints;
    float m_fContentScaleFactor;
    char* m_pszFPS;
    CCOwned<CCNode> m_pNotificationNode{this};
    FrameClock* m_pFrameClock;
    CCStatsLabelFactory* m_pStatsLabelFactory;  // weak: a plain factory kept for the process (the label library's)

    static CCDirector* s_SharedDirector;
};

NS_CC_END

#endif
