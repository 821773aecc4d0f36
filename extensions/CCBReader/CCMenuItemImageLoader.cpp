/*
 * Builds a CCMenuItemImage and sets its three state frames from decoded sprite frames. Callback
 * and enabled state are left to CCMenuItemLoader.
 */
#include "extensions/CCBReader/CCMenuItemImageLoader.h"

#include <cstring>

#include "menu_nodes/CCMenuItemImage.h"

NS_CC_EXT_BEGIN

CCMenuItemImageLoader* CCMenuItemImageLoader::loader()
{
    CCMenuItemImageLoader* pRet = new CCMenuItemImageLoader();
    pRet->autorelease();
    return pRet;
}

CCNode* CCMenuItemImageLoader::createCCNode(CCNode* pParent, CCBReader* pCCBReader)
{
    return CCMenuItemImage::create();
}

void CCMenuItemImageLoader::onHandlePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                        CCSpriteFrame* pCCSpriteFrame, CCBReader* pCCBReader)
{
    CCMenuItemImage* pItem = dynamic_cast<CCMenuItemImage*>(pNode);
    // Stays null unless the node is a CCMenuItemImage and the name is one of the three below. This
    // keeps "name not known" apart from "name known but no frame".
    void (CCMenuItemImage::*setter)(CCSpriteFrame*) = nullptr;
    if (pItem && std::strcmp(pPropertyName, "normalSpriteFrame") == 0)
        setter = &CCMenuItemImage::setNormalSpriteFrame;
    else if (pItem && std::strcmp(pPropertyName, "selectedSpriteFrame") == 0)
        setter = &CCMenuItemImage::setSelectedSpriteFrame;
    else if (pItem && std::strcmp(pPropertyName, "disabledSpriteFrame") == 0)
        setter = &CCMenuItemImage::setDisabledSpriteFrame;

    // An unknown name goes to the base, which logs it. A known name with a null frame does
    // nothing, so the item keeps the frame it had.
    if (!setter)
        CCMenuItemLoader::onHandlePropTypeSpriteFrame(pNode, pParent, pPropertyName, pCCSpriteFrame, pCCBReader);
    else if (pCCSpriteFrame)
        (pItem->*setter)(pCCSpriteFrame);
}

NS_CC_EXT_END
