#include "CCDirector.h"

#include "CCDisplayLinkDirector.h"
#include "CCScheduler.h"
#include "actions/CCActionManager.h"
#include "cocoa/CCAutoreleasePool.h"
#include "keypad_dispatcher/CCKeypadDispatcher.h"
#include "math/gl_matrix.h"
#include "math/mat4.h"
#include "math/vec3.h"
#include "platform/CCAccelerometer.h"
#include "platform/CCHash.h"
#include "touch_dispatcher/CCTouchDispatcher.h"

NS_CC_BEGIN

CCDirector* CCDirector::s_SharedDirector = nullptr;
unsigned int g_uNumberOfDraws = 0;

CCDirector* CCDirector::sharedDirector()
{
    if (!s_SharedDirector)
    {
        s_SharedDirector = new CCDisplayLinkDirector();
        s_SharedDirector->init();
    }
    return s_SharedDirector;
}

CCDirector::CCDirector()
    : m_pScheduler(nullptr)
    , m_pActionManager(nullptr)
    , m_pTouchDispatcher(nullptr)
    , m_pKeypadDispatcher(nullptr)
    , m_pAccelerometer(nullptr)
    , m_fDeltaTime(0.0f)
    , m_bPurgeRequested(false)
    , m_dAnimationInterval(1.0 / 60)
    , m_dOldAnimationInterval(1.0 / 60)
    , m_bPaused(false)
    , m_uTotalFrames(0)
    , m_fContentScaleFactor(1.0f)
{
    CCLOG("alloc CCDirector %p", (void*)this);
}

bool CCDirector::init()
{
    m_uTotalFrames = 0;
    m_bPaused = false;
    m_bPurgeRequested = false;

    m_pScheduler = new CCScheduler();
    m_pActionManager = new CCActionManager();
    m_pScheduler->scheduleUpdateForTarget(m_pActionManager, kCCPrioritySystem, false);

    m_pTouchDispatcher = new CCTouchDispatcher();
    m_pTouchDispatcher->init();
    m_pKeypadDispatcher = new CCKeypadDispatcher();
    m_pAccelerometer = new CCAccelerometer();

    CCPoolManager::sharedPoolManager()->push();
    return true;
}

CCDirector::~CCDirector()
{
    CCLOG("deallocing CCDirector %p", (void*)this);
    CC_SAFE_RELEASE(m_pScheduler);
    CC_SAFE_RELEASE(m_pActionManager);
    CC_SAFE_RELEASE(m_pTouchDispatcher);
    CC_SAFE_RELEASE(m_pKeypadDispatcher);
    CC_SAFE_DELETE(m_pAccelerometer);

    CCPoolManager::sharedPoolManager()->pop();
    CCPoolManager::purgePoolManager();

    s_SharedDirector = nullptr;
}

uint32_t CCDirector::getClassTypeInfo()
{
    static const uint32_t id = class_hash_code(typeid(CCDirector));
    return id;
}

void CCDirector::setScheduler(CCScheduler* pScheduler)
{
    if (m_pScheduler != pScheduler)
    {
        CC_SAFE_RETAIN(pScheduler);
        CC_SAFE_RELEASE(m_pScheduler);
        m_pScheduler = pScheduler;
    }
}

void CCDirector::setActionManager(CCActionManager* pActionManager)
{
    if (m_pActionManager != pActionManager)
    {
        CC_SAFE_RETAIN(pActionManager);
        CC_SAFE_RELEASE(m_pActionManager);
        m_pActionManager = pActionManager;
    }
}

void CCDirector::setTouchDispatcher(CCTouchDispatcher* pTouchDispatcher)
{
    if (m_pTouchDispatcher != pTouchDispatcher)
    {
        CC_SAFE_RETAIN(pTouchDispatcher);
        CC_SAFE_RELEASE(m_pTouchDispatcher);
        m_pTouchDispatcher = pTouchDispatcher;
    }
}

void CCDirector::setKeypadDispatcher(CCKeypadDispatcher* pKeypadDispatcher)
{
    CC_SAFE_RETAIN(pKeypadDispatcher);
    CC_SAFE_RELEASE(m_pKeypadDispatcher);
    m_pKeypadDispatcher = pKeypadDispatcher;
}

void CCDirector::setAccelerometer(CCAccelerometer* pAccelerometer)
{
    if (m_pAccelerometer != pAccelerometer)
    {
        CC_SAFE_DELETE(m_pAccelerometer);
        m_pAccelerometer = pAccelerometer;
    }
}

CCPoint CCDirector::convertToGL(const CCPoint& uiPoint)
{
    const CCSize& size = m_obWinSizeInPoints;
    if (size.width <= 0 || size.height <= 0)
    {
        return uiPoint;
    }
    kmMat4 projection, modelview, transform, inverse;
    kmGLGetMatrix(MATRIX_MODE_PROJECTION, &projection);
    kmGLGetMatrix(MATRIX_MODE_MODELVIEW, &modelview);
    kmMat4Multiply(&transform, &projection, &modelview);
    if (!kmMat4Inverse(&inverse, &transform) || transform.mat[15] == 0.0f)
    {
        return uiPoint;
    }

    const float zClip = transform.mat[14] / transform.mat[15];
    kmVec3 clip, glCoord;
    kmVec3Fill(&clip, 2.0f * uiPoint.x / size.width - 1.0f, 1.0f - 2.0f * uiPoint.y / size.height, zClip);
    kmVec3TransformCoord(&glCoord, &clip, &inverse);
    return CCPoint(glCoord.x, glCoord.y);
}

void CCDirector::purgeDirector()
{
    m_pScheduler->unscheduleAll();
    if (m_pTouchDispatcher)
    {
        m_pTouchDispatcher->removeAllDelegates();
    }
    stopAnimation();
    release();
}

NS_CC_END
