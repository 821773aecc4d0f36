/*
 * Stores one animation step, made of a sprite frame, its delay units and optional user info, and
 * copies it deeply. Initialisation goes through the setters, so a repeated init replaces the
 * earlier values.
 */
#include "sprite_nodes/CCAnimationFrame.h"

#include "cocoa/CCDictionary.h"
#include "sprite_nodes/CCSpriteFrame.h"

NS_CC_BEGIN

CCAnimationFrame::CCAnimationFrame()
    : m_fDelayUnits(0.0f)
{
}

CCAnimationFrame::~CCAnimationFrame()
{
    m_pSpriteFrame.reset();
    m_pUserInfo.reset();
}

bool CCAnimationFrame::initWithSpriteFrame(CCSpriteFrame* spriteFrame, float delayUnits, CCDictionary* userInfo)
{
    setSpriteFrame(spriteFrame);
    setDelayUnits(delayUnits);
    setUserInfo(userInfo);
    return true;
}

void CCAnimationFrame::setSpriteFrame(CCSpriteFrame* spriteFrame)
{
    m_pSpriteFrame.set(this, spriteFrame, "CCAnimationFrame::setSpriteFrame");
}

void CCAnimationFrame::setUserInfo(CCDictionary* userInfo)
{
    m_pUserInfo.set(this, userInfo, "CCAnimationFrame::setUserInfo");
}

CCObject* CCAnimationFrame::copyWithZone(CCZone* pZone)
{
    CCAnimationFrame* copy = (pZone && pZone->m_pCopyObject) ? static_cast<CCAnimationFrame*>(pZone->m_pCopyObject)
                                                             : new CCAnimationFrame();
    // copy() returns owned objects. Autorelease gives up that ownership but keeps them alive long
    // enough for the new frame's setters to take hold of them. A missing sprite frame or user info
    // stays null in the copy.
    CCSpriteFrame* frame = m_pSpriteFrame ? static_cast<CCSpriteFrame*>(m_pSpriteFrame->copy()) : nullptr;
    CCDictionary* info = m_pUserInfo ? static_cast<CCDictionary*>(m_pUserInfo->copy()) : nullptr;
    if (frame) frame->autorelease();
    if (info) info->autorelease();
    copy->initWithSpriteFrame(frame, m_fDelayUnits, info);
    return copy;
}

NS_CC_END
