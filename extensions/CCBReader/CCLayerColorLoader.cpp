/*
 * Builds a CCLayerColor and applies its colour, opacity and blend function from decoded values. A
 * handler acts when the node casts to CCLayerColor and the name matches; otherwise it passes the
 * call up to CCLayerLoader. That class overrides only the check handler, so these calls end in
 * CCNodeLoader, which logs the name as unexpected.
 */
#include "extensions/CCBReader/CCLayerColorLoader.h"

#include <cstring>

#include "layers_scenes_transitions_nodes/CCLayerColor.h"

NS_CC_EXT_BEGIN

CCLayerColorLoader* CCLayerColorLoader::loader()
{
    // The pool owns the new loader's first reference, so a caller that keeps the loader must
    // retain it.
    CCLayerColorLoader* pRet = new CCLayerColorLoader();
    pRet->autorelease();
    return pRet;
}

CCNode* CCLayerColorLoader::createCCNode(CCNode* pParent, CCBReader* pCCBReader)
{
    return CCLayerColor::create();
}

void CCLayerColorLoader::onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                ccColor3B pCCColor3B, CCBReader* pCCBReader)
{
    CCLayerColor* pLayer = dynamic_cast<CCLayerColor*>(pNode);
    if (pLayer && std::strcmp(pPropertyName, "color") == 0)
        pLayer->setColor(pCCColor3B);
    else
        CCLayerLoader::onHandlePropTypeColor3(pNode, pParent, pPropertyName, pCCColor3B, pCCBReader);
}

void CCLayerColorLoader::onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                              unsigned char pByte, CCBReader* pCCBReader)
{
    CCLayerColor* pLayer = dynamic_cast<CCLayerColor*>(pNode);
    // The byte is passed on unchanged as the opacity, so the range is 0 to 255.
    if (pLayer && std::strcmp(pPropertyName, "opacity") == 0)
        pLayer->setOpacity(pByte);
    else
        CCLayerLoader::onHandlePropTypeByte(pNode, pParent, pPropertyName, pByte, pCCBReader);
}

void CCLayerColorLoader::onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                   ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader)
{
    CCLayerColor* pLayer = dynamic_cast<CCLayerColor*>(pNode);
    if (pLayer && std::strcmp(pPropertyName, "blendFunc") == 0)
        pLayer->setBlendFunc(pCCBlendFunc);
    else
        CCLayerLoader::onHandlePropTypeBlendFunc(pNode, pParent, pPropertyName, pCCBlendFunc, pCCBReader);
}

NS_CC_EXT_END
