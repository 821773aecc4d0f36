/*
 * Builds CCScale9Sprite nodes and applies their stored properties. Each handler casts the node and
 * compares the property name, then either calls a setter, deliberately swallows the property, or
 * passes it to the same handler of CCNodeLoader. Swallowing matters for the content size and the
 * blend function, which would otherwise reach the base class. The insets arrive as four separate
 * floats and are set one at a time.
 */
#include "extensions/CCBReader/CCScale9SpriteLoader.h"

#include <cstring>

#include "extensions/GUI/CCControlExtension/CCScale9Sprite.h"

NS_CC_EXT_BEGIN

CCScale9SpriteLoader* CCScale9SpriteLoader::loader()
{
    CCScale9SpriteLoader* pRet = new CCScale9SpriteLoader();
    // The pool owns the only reference from here on, so a loader that is to be kept must be
    // retained.
    pRet->autorelease();
    return pRet;
}

// The sprite is made without a frame; the frame comes later through onHandlePropTypeSpriteFrame.
CCNode* CCScale9SpriteLoader::createCCNode(CCNode* pParent, CCBReader* pCCBReader)
{
    return CCScale9Sprite::create();
}

void CCScale9SpriteLoader::onHandlePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                       CCSpriteFrame* pCCSpriteFrame, CCBReader* pCCBReader)
{
    CCScale9Sprite* pSprite = dynamic_cast<CCScale9Sprite*>(pNode);
    if (pSprite && std::strcmp(pPropertyName, "spriteFrame") == 0)
    {
        // A null frame is dropped without a message and the sprite stays as it was. It does not
        // fall through to the base handler, because the name has already matched.
        if (pCCSpriteFrame)
            pSprite->setSpriteFrame(pCCSpriteFrame);
    }
    else
    {
        CCNodeLoader::onHandlePropTypeSpriteFrame(pNode, pParent, pPropertyName, pCCSpriteFrame, pCCBReader);
    }
}

void CCScale9SpriteLoader::onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                  ccColor3B pCCColor3B, CCBReader* pCCBReader)
{
    CCScale9Sprite* pSprite = dynamic_cast<CCScale9Sprite*>(pNode);
    if (pSprite && std::strcmp(pPropertyName, "color") == 0)
        pSprite->setColor(pCCColor3B);
    else
        CCNodeLoader::onHandlePropTypeColor3(pNode, pParent, pPropertyName, pCCColor3B, pCCBReader);
}

void CCScale9SpriteLoader::onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                unsigned char pByte, CCBReader* pCCBReader)
{
    CCScale9Sprite* pSprite = dynamic_cast<CCScale9Sprite*>(pNode);
    if (pSprite && std::strcmp(pPropertyName, "opacity") == 0)
        pSprite->setOpacity(pByte);
    else
        CCNodeLoader::onHandlePropTypeByte(pNode, pParent, pPropertyName, pByte, pCCBReader);
}

void CCScale9SpriteLoader::onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                     ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader)
{
    // The cast only tests the class here, since no setter is called. The return is what keeps the
    // base handler from seeing the property.
    if (dynamic_cast<CCScale9Sprite*>(pNode) && std::strcmp(pPropertyName, "blendFunc") == 0)
        return;  // the nine parts keep their own blending
    CCNodeLoader::onHandlePropTypeBlendFunc(pNode, pParent, pPropertyName, pCCBlendFunc, pCCBReader);
}

void CCScale9SpriteLoader::onHandlePropTypeSize(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                CCSize pSize, CCBReader* pCCBReader)
{
    CCScale9Sprite* pSprite = dynamic_cast<CCScale9Sprite*>(pNode);
    // This must return rather than skip the branch, or the content size would run on to the base
    // handler at the end of the chain.
    if (pSprite && std::strcmp(pPropertyName, "contentSize") == 0)
        return;  // the preferred size decides the size
    // The key is spelled with one "r", unlike the setter. It is compared byte for byte, so
    // changing the spelling here would send sizes stored under this key to the base handler.
    if (pSprite && std::strcmp(pPropertyName, "preferedSize") == 0)
        pSprite->setPreferredSize(pSize);
    else
        CCNodeLoader::onHandlePropTypeSize(pNode, pParent, pPropertyName, pSize, pCCBReader);
}

// Each inset is its own property, so a record with only "insetLeft" changes the left inset and
// calls none of the other three setters.
void CCScale9SpriteLoader::onHandlePropTypeFloat(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                 float pFloat, CCBReader* pCCBReader)
{
    CCScale9Sprite* pSprite = dynamic_cast<CCScale9Sprite*>(pNode);
    if (pSprite && std::strcmp(pPropertyName, "insetLeft") == 0)
        pSprite->setInsetLeft(pFloat);
    else if (pSprite && std::strcmp(pPropertyName, "insetTop") == 0)
        pSprite->setInsetTop(pFloat);
    else if (pSprite && std::strcmp(pPropertyName, "insetRight") == 0)
        pSprite->setInsetRight(pFloat);
    else if (pSprite && std::strcmp(pPropertyName, "insetBottom") == 0)
        pSprite->setInsetBottom(pFloat);
    else
        CCNodeLoader::onHandlePropTypeFloat(pNode, pParent, pPropertyName, pFloat, pCCBReader);
}

NS_CC_EXT_END
