/*
 * Builds bitmap font labels and applies their colour, opacity, blending, font file and text. Each
 * handler serves one value type and knows one property name; a different name, or a node that is
 * not a CCLabelBMFont, goes to CCNodeLoader with the same arguments. The loader itself stores
 * nothing between calls, so each property takes effect on the label as it arrives.
 */
#include "extensions/CCBReader/CCLabelBMFontLoader.h"

#include <cstring>

#include "label_nodes/CCLabelBMFont.h"

NS_CC_EXT_BEGIN

CCLabelBMFontLoader* CCLabelBMFontLoader::loader()
{
    // Autoreleased, so whoever stores the loader must retain it.
    CCLabelBMFontLoader* pRet = new CCLabelBMFontLoader();
    pRet->autorelease();
    return pRet;
}

CCNode* CCLabelBMFontLoader::createCCNode(CCNode* pParent, CCBReader* pCCBReader)
{
    // Created without text or font; the "string" and "fntFile" properties supply them later
    // through the handlers below.
    return CCLabelBMFont::create();
}

void CCLabelBMFontLoader::onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                 ccColor3B pCCColor3B, CCBReader* pCCBReader)
{
    CCLabelBMFont* pLabel = dynamic_cast<CCLabelBMFont*>(pNode);
    // The cast result is tested before the name, so a node of another type never reaches the
    // label's setter.
    if (pLabel && std::strcmp(pPropertyName, "color") == 0)
        pLabel->setColor(pCCColor3B);
    else
        CCNodeLoader::onHandlePropTypeColor3(pNode, pParent, pPropertyName, pCCColor3B, pCCBReader);
}

void CCLabelBMFontLoader::onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                               unsigned char pByte, CCBReader* pCCBReader)
{
    CCLabelBMFont* pLabel = dynamic_cast<CCLabelBMFont*>(pNode);
    // The byte goes through unscaled, so 128 in the document is set as opacity 128.
    if (pLabel && std::strcmp(pPropertyName, "opacity") == 0)
        pLabel->setOpacity(pByte);
    else
        CCNodeLoader::onHandlePropTypeByte(pNode, pParent, pPropertyName, pByte, pCCBReader);
}

void CCLabelBMFontLoader::onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                    ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader)
{
    CCLabelBMFont* pLabel = dynamic_cast<CCLabelBMFont*>(pNode);
    if (pLabel && std::strcmp(pPropertyName, "blendFunc") == 0)
        pLabel->setBlendFunc(pCCBlendFunc);
    else
        CCNodeLoader::onHandlePropTypeBlendFunc(pNode, pParent, pPropertyName, pCCBlendFunc, pCCBReader);
}

void CCLabelBMFontLoader::onHandlePropTypeFntFile(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                  const char* pFntFile, CCBReader* pCCBReader)
{
    CCLabelBMFont* pLabel = dynamic_cast<CCLabelBMFont*>(pNode);
    // The name is matched exactly, capital F included; "fntfile" would go to the base loader.
    if (pLabel && std::strcmp(pPropertyName, "fntFile") == 0)
        pLabel->setFntFile(pFntFile);
    else
        CCNodeLoader::onHandlePropTypeFntFile(pNode, pParent, pPropertyName, pFntFile, pCCBReader);
}

void CCLabelBMFontLoader::onHandlePropTypeText(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                               const char* pText, CCBReader* pCCBReader)
{
    CCLabelBMFont* pLabel = dynamic_cast<CCLabelBMFont*>(pNode);
    // The text property is called "string", not "text", although it arrives through the text
    // handler.
    if (pLabel && std::strcmp(pPropertyName, "string") == 0)
        pLabel->setString(pText);
    else
        CCNodeLoader::onHandlePropTypeText(pNode, pParent, pPropertyName, pText, pCCBReader);
}

NS_CC_EXT_END
