/*
 * Builds a CCLayerGradient and fills in its two colours, two opacities, blend function and
 * direction vector. Names select between the start and end setters, since both share one value
 * type. Names that do not match go to CCLayerLoader and from there to the general CCNodeLoader
 * handlers, so common properties such as "anchorPoint" still work.
 */
#include "extensions/CCBReader/CCLayerGradientLoader.h"

#include <cstring>

#include "layers_scenes_transitions_nodes/CCLayerGradient.h"

NS_CC_EXT_BEGIN

CCLayerGradientLoader* CCLayerGradientLoader::loader()
{
    // Autoreleased on return, so the caller has to retain the loader to keep it.
    CCLayerGradientLoader* pRet = new CCLayerGradientLoader();
    pRet->autorelease();
    return pRet;
}

CCNode* CCLayerGradientLoader::createCCNode(CCNode* pParent, CCBReader* pCCBReader)
{
    return CCLayerGradient::create();
}

void CCLayerGradientLoader::onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                   ccColor3B pCCColor3B, CCBReader* pCCBReader)
{
    CCLayerGradient* pLayer = dynamic_cast<CCLayerGradient*>(pNode);
    // Plain "color" is not matched for a gradient. It falls through to the base handler, which
    // logs it as unexpected and changes nothing.
    if (pLayer && std::strcmp(pPropertyName, "startColor") == 0)
        pLayer->setStartColor(pCCColor3B);
    else if (pLayer && std::strcmp(pPropertyName, "endColor") == 0)
        pLayer->setEndColor(pCCColor3B);
    else
        CCLayerLoader::onHandlePropTypeColor3(pNode, pParent, pPropertyName, pCCColor3B, pCCBReader);
}

void CCLayerGradientLoader::onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                 unsigned char pByte, CCBReader* pCCBReader)
{
    CCLayerGradient* pLayer = dynamic_cast<CCLayerGradient*>(pNode);
    // As with the colours, each end is set on its own: "startOpacity" with 255 and "endOpacity"
    // with 0 gives a layer that fades out along its vector.
    if (pLayer && std::strcmp(pPropertyName, "startOpacity") == 0)
        pLayer->setStartOpacity(pByte);
    else if (pLayer && std::strcmp(pPropertyName, "endOpacity") == 0)
        pLayer->setEndOpacity(pByte);
    else
        CCLayerLoader::onHandlePropTypeByte(pNode, pParent, pPropertyName, pByte, pCCBReader);
}

void CCLayerGradientLoader::onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                      ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader)
{
    CCLayerGradient* pLayer = dynamic_cast<CCLayerGradient*>(pNode);
    if (pLayer && std::strcmp(pPropertyName, "blendFunc") == 0)
        pLayer->setBlendFunc(pCCBlendFunc);
    else
        CCLayerLoader::onHandlePropTypeBlendFunc(pNode, pParent, pPropertyName, pCCBlendFunc, pCCBReader);
}

void CCLayerGradientLoader::onHandlePropTypePoint(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                  CCPoint pPoint, CCBReader* pCCBReader)
{
    CCLayerGradient* pLayer = dynamic_cast<CCLayerGradient*>(pNode);
    // The point is used exactly as stored. Point values go through no position type, so neither
    // the container size nor the resolution scale affects the vector.
    if (pLayer && std::strcmp(pPropertyName, "vector") == 0)
        pLayer->setVector(pPoint);
    else
        CCLayerLoader::onHandlePropTypePoint(pNode, pParent, pPropertyName, pPoint, pCCBReader);
}

NS_CC_EXT_END
