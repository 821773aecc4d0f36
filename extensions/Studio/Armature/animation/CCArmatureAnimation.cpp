#include "extensions/Studio/Armature/animation/CCArmatureAnimation.h"

#include "extensions/Studio/Armature/datas/CCAnimationData.h"

NS_CC_EXT_BEGIN

CCArmatureAnimation* CCArmatureAnimation::create(CCArmature* armature)
{
    CCArmatureAnimation* animation = new CCArmatureAnimation();
    if (animation->init(armature))
    {
        animation->autorelease();
        return animation;
    }
    delete animation;
    return nullptr;
}

CCArmatureAnimation::CCArmatureAnimation()
    : m_pAnimationData(nullptr), m_fSpeedScale(1.0f), m_pMovementData(nullptr), m_pArmature(nullptr),
      m_pTweenList(nullptr), m_pMovementEventCallFunc(nullptr), m_pFrameEventCallFunc(nullptr),
      m_pMovementEventTarget(nullptr), m_pFrameEventTarget(nullptr)
{
}

CCArmatureAnimation::~CCArmatureAnimation()
{
    CC_SAFE_RELEASE(m_pTweenList);
    CC_SAFE_RELEASE(m_pAnimationData);
}

bool CCArmatureAnimation::init(CCArmature* armature)
{
    m_pArmature = armature;
    CC_SAFE_RELEASE(m_pTweenList);
    m_pTweenList = new CCArray();
    m_pTweenList->init();
    return true;
}

void CCArmatureAnimation::update(float)
{
}

void CCArmatureAnimation::setAnimationData(CCAnimationData* data)
{
    if (data == m_pAnimationData)
        return;
    CC_SAFE_RETAIN(data);
    CC_SAFE_RELEASE(m_pAnimationData);
    m_pAnimationData = data;
}

void CCArmatureAnimation::setMovementEventCallFunc(CCObject* target, SEL_MovementEventCallFunc callFunc)
{
    m_pMovementEventTarget = target;
    m_pMovementEventCallFunc = callFunc;
}

void CCArmatureAnimation::setFrameEventCallFunc(CCObject* target, SEL_FrameEventCallFunc callFunc)
{
    m_pFrameEventTarget = target;
    m_pFrameEventCallFunc = callFunc;
}

NS_CC_EXT_END
