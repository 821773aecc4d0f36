/*
 * Builds plain CCSprite nodes and applies their frame, flips, colour, opacity and blending. A
 * property is taken only when the node really is a CCSprite and the name matches exactly;
 * otherwise it goes to the same handler of CCNodeLoader. The handlers do not depend on one another
 * and keep nothing between calls.
 */
#include "extensions/CCBReader/CCSpriteLoader.h"

#include <cstring>

#include "sprite_nodes/CCSprite.h"

NS_CC_EXT_BEGIN

CCSpriteLoader* CCSpriteLoader::loader()
{
    CCSpriteLoader* pRet = new CCSpriteLoader();
    // Passes the reference from new to the autorelease pool; the caller retains the loader to keep
    // it.
    pRet->autorelease();
    return pRet;
}

// The sprite starts without an image and gets one when "displayFrame" is handled.
CCNode* CCSpriteLoader::createCCNode(CCNode* pParent, CCBReader* pCCBReader)
{
    return CCSprite::create();
}

void CCSpriteLoader::onHandlePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                 CCSpriteFrame* pCCSpriteFrame, CCBReader* pCCBReader)
{
    CCSprite* pSprite = dynamic_cast<CCSprite*>(pNode);
    // The key is "displayFrame", whereas the loader of CCScale9Sprite expects "spriteFrame", so
    // the two handlers are not interchangeable.
    if (pSprite && std::strcmp(pPropertyName, "displayFrame") == 0)
    {
        // A missing frame is reported and the sprite is left as it was, so the rest of the record
        // can still be applied to it.
        if (pCCSpriteFrame)
            pSprite->setDisplayFrame(pCCSpriteFrame);
        else
            CCLog("ERROR: SpriteFrame NULL");
    }
    else
    {
        CCNodeLoader::onHandlePropTypeSpriteFrame(pNode, pParent, pPropertyName, pCCSpriteFrame, pCCBReader);
    }
}

// pFlip must point to two flags, horizontal first. {true, false} mirrors the sprite left to right
// and clears any vertical flip, since both setters are called each time.
void CCSpriteLoader::onHandlePropTypeFlip(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool* pFlip,
                                          CCBReader* pCCBReader)
{
    CCSprite* pSprite = dynamic_cast<CCSprite*>(pNode);
    if (pSprite && std::strcmp(pPropertyName, "flip") == 0)
    {
        pSprite->setFlipX(pFlip[0]);
        pSprite->setFlipY(pFlip[1]);
    }
    else
    {
        CCNodeLoader::onHandlePropTypeFlip(pNode, pParent, pPropertyName, pFlip, pCCBReader);
    }
}

void CCSpriteLoader::onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                            ccColor3B pCCColor3B, CCBReader* pCCBReader)
{
    CCSprite* pSprite = dynamic_cast<CCSprite*>(pNode);
    if (pSprite && std::strcmp(pPropertyName, "color") == 0)
        pSprite->setColor(pCCColor3B);
    else
        CCNodeLoader::onHandlePropTypeColor3(pNode, pParent, pPropertyName, pCCColor3B, pCCBReader);
}

// The opacity is one byte, from 0 for fully transparent to 255 for opaque, and is passed on
// unscaled.
void CCSpriteLoader::onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                          unsigned char pByte, CCBReader* pCCBReader)
{
    CCSprite* pSprite = dynamic_cast<CCSprite*>(pNode);
    if (pSprite && std::strcmp(pPropertyName, "opacity") == 0)
        pSprite->setOpacity(pByte);
    else
        CCNodeLoader::onHandlePropTypeByte(pNode, pParent, pPropertyName, pByte, pCCBReader);
}

void CCSpriteLoader::onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                               ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader)
{
    CCSprite* pSprite = dynamic_cast<CCSprite*>(pNode);
    if (pSprite && std::strcmp(pPropertyName, "blendFunc") == 0)
        pSprite->setBlendFunc(pCCBlendFunc);
    else
        CCNodeLoader::onHandlePropTypeBlendFunc(pNode, pParent, pPropertyName, pCCBlendFunc, pCCBReader);
}

NS_CC_EXT_END
