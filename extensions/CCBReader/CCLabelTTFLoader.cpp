/*
 * Builds an empty TrueType label and fills it from values that the CCNodeLoader loop has already
 * decoded. Each handler first casts the node to CCLabelTTF, then compares the property name; a
 * match sets the label, and anything else goes on to the base handler of the same value type. The
 * base either applies a general node property or reports the name as unexpected. No handler keeps
 * state, so the order in which properties arrive does not matter to this class.
 */
#include "extensions/CCBReader/CCLabelTTFLoader.h"

#include <cstring>

#include "label_nodes/CCLabelTTF.h"

NS_CC_EXT_BEGIN

CCLabelTTFLoader* CCLabelTTFLoader::loader()
{
    // The new object starts with one reference, which autorelease hands to the pool. A caller that
    // wants the loader to outlive the pool's next drain has to retain it.
    CCLabelTTFLoader* pRet = new CCLabelTTFLoader();
    pRet->autorelease();
    return pRet;
}

CCNode* CCLabelTTFLoader::createCCNode(CCNode* pParent, CCBReader* pCCBReader)
{
    return CCLabelTTF::create();
}

void CCLabelTTFLoader::onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                              ccColor3B pCCColor3B, CCBReader* pCCBReader)
{
    CCLabelTTF* pLabel = dynamic_cast<CCLabelTTF*>(pNode);
    // The cast is tested before the name, so a node that is not a CCLabelTTF takes the base path
    // even when the property is called "color".
    if (pLabel && std::strcmp(pPropertyName, "color") == 0)
        pLabel->setColor(pCCColor3B);
    else
        CCNodeLoader::onHandlePropTypeColor3(pNode, pParent, pPropertyName, pCCColor3B, pCCBReader);
}

void CCLabelTTFLoader::onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                            unsigned char pByte, CCBReader* pCCBReader)
{
    CCLabelTTF* pLabel = dynamic_cast<CCLabelTTF*>(pNode);
    if (pLabel && std::strcmp(pPropertyName, "opacity") == 0)
        pLabel->setOpacity(pByte);
    else
        CCNodeLoader::onHandlePropTypeByte(pNode, pParent, pPropertyName, pByte, pCCBReader);
}

void CCLabelTTFLoader::onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                 ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader)
{
    CCLabelTTF* pLabel = dynamic_cast<CCLabelTTF*>(pNode);
    if (pLabel && std::strcmp(pPropertyName, "blendFunc") == 0)
        pLabel->setBlendFunc(pCCBlendFunc);
    else
        CCNodeLoader::onHandlePropTypeBlendFunc(pNode, pParent, pPropertyName, pCCBlendFunc, pCCBReader);
}

void CCLabelTTFLoader::onHandlePropTypeFontTTF(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                               const char* pFontTTF, CCBReader* pCCBReader)
{
    CCLabelTTF* pLabel = dynamic_cast<CCLabelTTF*>(pNode);
    if (pLabel && std::strcmp(pPropertyName, "fontName") == 0)
        pLabel->setFontName(pFontTTF);
    else
        CCNodeLoader::onHandlePropTypeFontTTF(pNode, pParent, pPropertyName, pFontTTF, pCCBReader);
}

void CCLabelTTFLoader::onHandlePropTypeText(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                            const char* pText, CCBReader* pCCBReader)
{
    CCLabelTTF* pLabel = dynamic_cast<CCLabelTTF*>(pNode);
    // Only "string" is taken here. The base handler for text values knows no names at all, so
    // another name ends in a log line and leaves the label as it was.
    if (pLabel && std::strcmp(pPropertyName, "string") == 0)
        pLabel->setString(pText);
    else
        CCNodeLoader::onHandlePropTypeText(pNode, pParent, pPropertyName, pText, pCCBReader);
}

// The font size arrives as a float that the decoder has already scaled. With a stored 12, scale
// type 1 and a resolution scale of 2, pFloatScale is 24 and must not be multiplied again.
void CCLabelTTFLoader::onHandlePropTypeFloatScale(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                  float pFloatScale, CCBReader* pCCBReader)
{
    CCLabelTTF* pLabel = dynamic_cast<CCLabelTTF*>(pNode);
    if (pLabel && std::strcmp(pPropertyName, "fontSize") == 0)
        pLabel->setFontSize(pFloatScale);
    else
        CCNodeLoader::onHandlePropTypeFloatScale(pNode, pParent, pPropertyName, pFloatScale, pCCBReader);
}

// Serves two names with one value type. The stored number is used directly as the enum value, so
// the numbers in a document have to agree with CCTextAlignment and CCVerticalTextAlignment.
void CCLabelTTFLoader::onHandlePropTypeIntegerLabeled(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                      int pIntegerLabeled, CCBReader* pCCBReader)
{
    CCLabelTTF* pLabel = dynamic_cast<CCLabelTTF*>(pNode);
    if (pLabel && std::strcmp(pPropertyName, "horizontalAlignment") == 0)
        pLabel->setHorizontalAlignment(static_cast<CCTextAlignment>(pIntegerLabeled));
    else if (pLabel && std::strcmp(pPropertyName, "verticalAlignment") == 0)
        pLabel->setVerticalAlignment(static_cast<CCVerticalTextAlignment>(pIntegerLabeled));
    else
        CCNodeLoader::onHandlePropTypeIntegerLabeled(pNode, pParent, pPropertyName, pIntegerLabeled, pCCBReader);
}

void CCLabelTTFLoader::onHandlePropTypeSize(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCSize pSize,
                                            CCBReader* pCCBReader)
{
    CCLabelTTF* pLabel = dynamic_cast<CCLabelTTF*>(pNode);
    // Only "dimensions" is caught, so "contentSize" still reaches the base handler and sets the
    // node's content size.
    if (pLabel && std::strcmp(pPropertyName, "dimensions") == 0)
        pLabel->setDimensions(pSize);
    else
        CCNodeLoader::onHandlePropTypeSize(pNode, pParent, pPropertyName, pSize, pCCBReader);
}

NS_CC_EXT_END
