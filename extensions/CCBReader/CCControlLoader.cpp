/*
 * Handles the properties shared by controls: the two switches and the event callback. Derived
 * loaders call these handlers for names they do not know, and names unknown here continue to
 * CCNodeLoader.
 */
#include "extensions/CCBReader/CCControlLoader.h"

#include <cstring>

#include "extensions/GUI/CCControlExtension/CCControl.h"

NS_CC_EXT_BEGIN

void CCControlLoader::onHandlePropTypeCheck(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool pCheck,
                                            CCBReader* pCCBReader)
{
    // Null when the node is not a control; every branch tests it before use, so such nodes get the
    // plain node handling.
    CCControl* pControl = dynamic_cast<CCControl*>(pNode);
    if (pControl && std::strcmp(pPropertyName, "enabled") == 0)
        pControl->setEnabled(pCheck);
    else if (pControl && std::strcmp(pPropertyName, "selected") == 0)
        pControl->setSelected(pCheck);
    else
        CCNodeLoader::onHandlePropTypeCheck(pNode, pParent, pPropertyName, pCheck, pCCBReader);
}

void CCControlLoader::onHandlePropTypeBlockCCControl(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                     BlockCCControlData* pBlockCCControlData,
                                                     CCBReader* pCCBReader)
{
    CCControl* pControl = dynamic_cast<CCControl*>(pNode);
    if (pControl && std::strcmp(pPropertyName, "ccControl") == 0)
    {
        // Null data registers no callback, yet the property counts as handled and does not reach
        // CCNodeLoader.
        if (pBlockCCControlData)
        {
            pControl->addTargetWithActionForControlEvents(pBlockCCControlData->target, pBlockCCControlData->handler,
                                                          pBlockCCControlData->controlEvents);
        }
    }
    else
    {
        CCNodeLoader::onHandlePropTypeBlockCCControl(pNode, pParent, pPropertyName, pBlockCCControlData, pCCBReader);
    }
}

NS_CC_EXT_END
