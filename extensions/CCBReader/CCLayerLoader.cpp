/*
 * Builds a CCLayer and applies its input switches from decoded booleans, leaving other properties
 * to CCNodeLoader.
 */
#include "extensions/CCBReader/CCLayerLoader.h"

#include <cstring>

#include "layers_scenes_transitions_nodes/CCLayer.h"

NS_CC_EXT_BEGIN

CCLayerLoader* CCLayerLoader::loader()
{
    CCLayerLoader* pRet = new CCLayerLoader();
    pRet->autorelease();
    return pRet;
}

CCNode* CCLayerLoader::createCCNode(CCNode* pParent, CCBReader* pCCBReader)
{
    return CCLayer::create();
}

// The two unsupported names are caught here on purpose: the base handler stores unknown booleans
// as custom properties, so without this branch "isMouseEnabled" would be kept as one. Names such
// as "visible" still reach the base.
void CCLayerLoader::onHandlePropTypeCheck(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool pCheck,
                                          CCBReader* pCCBReader)
{
    CCLayer* pLayer = dynamic_cast<CCLayer*>(pNode);
    if (pLayer && std::strcmp(pPropertyName, "isTouchEnabled") == 0)
        pLayer->setTouchEnabled(pCheck);
    else if (pLayer && std::strcmp(pPropertyName, "isAccelerometerEnabled") == 0)
        pLayer->setAccelerometerEnabled(pCheck);
    else if (pLayer && (std::strcmp(pPropertyName, "isMouseEnabled") == 0 ||
                        std::strcmp(pPropertyName, "isKeyboardEnabled") == 0))
        CCLog("The property '%s' is not supported!", pPropertyName);
    else
        CCNodeLoader::onHandlePropTypeCheck(pNode, pParent, pPropertyName, pCheck, pCCBReader);
}

NS_CC_EXT_END
