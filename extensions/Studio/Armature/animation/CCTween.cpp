#include "extensions/Studio/Armature/animation/CCTween.h"

#include "extensions/Studio/Armature/CCArmature.h"
#include "extensions/Studio/Armature/CCBone.h"
#include "extensions/Studio/Armature/datas/CCFrameData.h"

NS_CC_EXT_BEGIN

CCTween* CCTween::create(CCBone* bone)
{
    CCTween* tween = new CCTween();
    if (tween->init(bone))
    {
        tween->autorelease();
        return tween;
    }
    delete tween;
    return nullptr;
}

CCTween::CCTween()
    : m_pMovementBoneData(nullptr), m_pTweenData(nullptr), m_pFromFrame(nullptr), m_pBetweenFrame(nullptr),
      m_pBone(nullptr), m_pAnimation(nullptr)
{
}

CCTween::~CCTween()
{
    delete m_pFromFrame;
    delete m_pBetweenFrame;
}

bool CCTween::init(CCBone* bone)
{
    delete m_pFromFrame;
    delete m_pBetweenFrame;
    m_pFromFrame = new CCFrameData();
    m_pBetweenFrame = new CCFrameData();
    m_pBone = bone;
    m_pTweenData = bone ? bone->getTweenData() : nullptr;
    m_pAnimation = bone && bone->getArmature() ? bone->getArmature()->getAnimation() : nullptr;
    return true;
}

void CCTween::update(float)
{
}

NS_CC_EXT_END
