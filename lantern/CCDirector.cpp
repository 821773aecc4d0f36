#include "CCDirector.h"

#include "CCDisplayLinkDirector.h"
#include "CCScheduler.h"
#include "actions/CCActionManager.h"
#include "cocoa/CCAutoreleasePool.h"
#include "platform/CCHash.h"

NS_CC_BEGIN

CCDirector* CCDirector::s_SharedDirector = nullptr;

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

    CCPoolManager::sharedPoolManager()->push();
    return true;
}

CCDirector::~CCDirector()
{
    CCLOG("deallocing CCDirector %p", (void*)this);
    CC_SAFE_RELEASE(m_pScheduler);
    CC_SAFE_RELEASE(m_pActionManager);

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

void CCDirector::purgeDirector()
{
    m_pScheduler->unscheduleAll();
    stopAnimation();
    release();
}

NS_CC_END
